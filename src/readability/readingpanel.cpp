// SPDX-License-Identifier: GPL-3.0-or-later
#include "readability/readingpanel.h"

#include "readability/pagestylesheet.h"
#include "ui_readingpanel.h"

#include <QLayout>
#include <QPainter>
#include <QPushButton>
#include <QScopedValueRollback>

using namespace Qt::Literals::StringLiterals;

namespace norvix::readability {

namespace {

// A sample of the scheme's colours beside its choice.
QIcon swatch(Scheme scheme, const QFont &font)
{
    // The page's own scheme has empty colours, so its sample is drawn black on white.
    const SchemeColours c = colours(scheme);
    QPixmap picture(32, 20);
    picture.fill(c.background.isEmpty() ? QColor(Qt::white) : QColor(c.background));
    QPainter p(&picture);
    p.setPen(c.text.isEmpty() ? QColor(Qt::black) : QColor(c.text));
    // A one-pixel outline reaches one pixel past the rectangle's width and height; without the
    // adjustment the right and bottom edges would fall outside the picture.
    p.drawRect(picture.rect().adjusted(0, 0, -1, -1));
    p.setFont(font);
    p.drawText(picture.rect(), Qt::AlignCenter, u"あア"_s); // notr: a sample of the kana
    return QIcon(picture);
}

} // namespace

// The order matters: setupUi creates the widgets everything else uses, and the lists are filled
// before their signals are connected, because the first item added to an empty box changes its
// current index and would announce a half-built choice.
ReadingPanel::ReadingPanel(const QStringList &installedFamilies, QWidget *parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::ReadingPanel>())
{
    m_ui->setupUi(this);
    // As large as its controls in the text size in force, no larger.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    const QList<std::pair<QRadioButton *, Scheme>> schemes{
        {m_ui->pageColours, Scheme::PageOwn},
        {m_ui->whiteOnBlack, Scheme::WhiteOnBlack},
        {m_ui->blackOnCream, Scheme::BlackOnCream},
        {m_ui->blueBackground, Scheme::Blue}};
    for (const auto &[button, scheme] : schemes) {
        button->setIcon(swatch(scheme, font()));
        button->setIconSize(QSize(32, 20));
        // Switching schemes toggles two buttons, one off and one on. Only the one going on
        // announces, so a switch is told once.
        connect(button, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                announce();
        });
    }
    fillLists(installedFamilies);
    for (QComboBox *box : {m_ui->textSize, m_ui->lineSpacing, m_ui->fontFamily})
        connect(box, &QComboBox::currentIndexChanged, this, &ReadingPanel::announce);
    connect(m_ui->readAloudStart, &QPushButton::clicked, this,
            &ReadingPanel::readAloudStartRequested);
    connect(m_ui->readAloudPause, &QPushButton::clicked, this,
            &ReadingPanel::readAloudPauseRequested);
    connect(m_ui->readAloudResume, &QPushButton::clicked, this,
            &ReadingPanel::readAloudResumeRequested);
    connect(m_ui->readAloudStop, &QPushButton::clicked, this,
            &ReadingPanel::readAloudStopRequested);
    // The tooltip follows the slider even while setChoice is at work; only the signals are held
    // back then.
    connect(m_ui->readAloudSpeed, &QSlider::valueChanged, this, [this](int percent) {
        m_ui->readAloudSpeed->setToolTip(tr("%1 %").arg(percent));
        if (m_showing)
            return;
        emit readAloudSpeedChanged(percent);
        announce();
    });
    // Serves both the check box and the grade list. The grade list is enabled before the m_showing
    // test, so it also follows a choice set by setChoice. A user's change sends furiganaChanged
    // first, then the whole choice.
    const auto furigana = [this] {
        m_ui->furiganaGrade->setEnabled(m_ui->furiganaOn->isChecked() &&
                                        m_ui->furiganaOn->isEnabled());
        if (m_showing)
            return;
        emit furiganaChanged(m_ui->furiganaOn->isChecked(),
                             m_ui->furiganaGrade->currentData().toInt());
        announce();
    };
    connect(m_ui->furiganaOn, &QCheckBox::toggled, this, furigana);
    connect(m_ui->furiganaGrade, &QComboBox::currentIndexChanged, this, furigana);
    connect(m_ui->closeButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // button() returns null when the box has no Close button.
    if (QPushButton *close = m_ui->closeButtons->button(QDialogButtonBox::Close)) {
        close->setText(tr("閉じる"));
        close->setAccessibleName(tr("閉じる"));
    }
    // Begins with the plain choice and both engines marked unavailable, until the window reports
    // otherwise through the two setters.
    setChoice(Choice{});
    setReadAloudState(ReadAloud::Unavailable);
    setFuriganaAvailable(false);
}

ReadingPanel::~ReadingPanel() = default;

// Each entry carries its value as item data. setChoice finds entries by that value and choice()
// reads it back, so labels can be translated freely.
void ReadingPanel::fillLists(const QStringList &installedFamilies)
{
    for (const int step : textSteps())
        m_ui->textSize->addItem(step == 100 ? tr("標準") : tr("%1 %").arg(step), step);
    // Three significant digits show 150 as 1.5, 175 as 1.75 and 200 as 2.
    for (const int step : lineSpacingSteps())
        m_ui->lineSpacing->addItem(
            step == 0 ? tr("ページのまま") : tr("%1 倍").arg(step / 100.0, 0, 'g', 3), step);
    m_ui->fontFamily->addItem(tr("ページのまま"), QString());
    for (const FontOffer &offer : fontOffers(installedFamilies)) {
        const QString kind = offer.serif ? tr("明朝") : tr("ゴシック");
        const QString label = offer.universalDesign ? tr("UD %1（%2）").arg(kind, offer.family)
                                                    : tr("%1（%2）").arg(kind, offer.family);
        m_ui->fontFamily->addItem(label, offer.family);
        // The entry just added is the last one; the font role shows its label in the font it
        // offers.
        m_ui->fontFamily->setItemData(m_ui->fontFamily->count() - 1, QFont(offer.family),
                                      Qt::FontRole);
    }
    m_ui->furiganaGrade->addItem(tr("すべての漢字"), kEveryKanji);
    for (int grade = 1; grade <= 6; ++grade)
        m_ui->furiganaGrade->addItem(tr("%1 年生").arg(grade), grade);
    m_ui->furiganaGrade->addItem(tr("中学"), kLowerSecondaryGrade);
}

void ReadingPanel::setChoice(const Choice &choice)
{
    // The widgets still send their signals while they are set, and the handlers stay quiet because
    // m_showing is true. The rollback restores the former value on leaving.
    const QScopedValueRollback showing(m_showing, true);
    switch (choice.scheme) {
    case Scheme::PageOwn:
        m_ui->pageColours->setChecked(true);
        break;
    case Scheme::WhiteOnBlack:
        m_ui->whiteOnBlack->setChecked(true);
        break;
    case Scheme::BlackOnCream:
        m_ui->blackOnCream->setChecked(true);
        break;
    case Scheme::Blue:
        m_ui->blueBackground->setChecked(true);
        break;
    }
    // findData gives -1 for a value not in the list, which becomes the first entry: the page's own
    // for size, spacing and font, every kanji for the grade.
    const auto select = [](QComboBox *box, const QVariant &value) {
        const int at = box->findData(value);
        box->setCurrentIndex(qMax(0, at));
    };
    select(m_ui->textSize, choice.textPercent);
    select(m_ui->lineSpacing, choice.lineSpacingPercent);
    select(m_ui->fontFamily, choice.fontFamily);
    select(m_ui->furiganaGrade, choice.furiganaGrade);
    m_ui->furiganaOn->setChecked(choice.furigana);
    m_ui->readAloudSpeed->setValue(choice.readAloudSpeedPercent);
}

// Read from the widgets each time, as the panel keeps no copy. With none of the three colour
// schemes checked, the result is PageOwn.
Choice ReadingPanel::choice() const
{
    Choice c;
    c.scheme = m_ui->whiteOnBlack->isChecked()     ? Scheme::WhiteOnBlack
               : m_ui->blackOnCream->isChecked()   ? Scheme::BlackOnCream
               : m_ui->blueBackground->isChecked() ? Scheme::Blue
                                                   : Scheme::PageOwn;
    c.textPercent = m_ui->textSize->currentData().toInt();
    c.lineSpacingPercent = m_ui->lineSpacing->currentData().toInt();
    c.fontFamily = m_ui->fontFamily->currentData().toString();
    c.furigana = m_ui->furiganaOn->isChecked();
    c.furiganaGrade = m_ui->furiganaGrade->currentData().toInt();
    c.readAloudSpeedPercent = m_ui->readAloudSpeed->value();
    return c;
}

// Changes the caption only; the learner's choice has to be shown separately with setChoice.
void ReadingPanel::setLearner(const QString &name, bool machineDefault)
{
    m_ui->learnerCaption->setText(
        machineDefault ? tr("この機械の読みやすさ（名前を入れると、その人の分を覚えます）")
                       : tr("%1 さんの読みやすさ（選ぶとすぐに覚えます）").arg(name));
}

// Stopped allows start, Speaking allows pause and stop, Paused allows resume and stop, and
// Unavailable allows nothing. The speed can be changed in every state but Unavailable. why is used
// only there, with a general message when it is empty.
void ReadingPanel::setReadAloudState(ReadAloud state, const QString &why)
{
    const bool available = state != ReadAloud::Unavailable;
    m_ui->readAloudStart->setEnabled(available && state == ReadAloud::Stopped);
    m_ui->readAloudPause->setEnabled(state == ReadAloud::Speaking);
    m_ui->readAloudResume->setEnabled(state == ReadAloud::Paused);
    m_ui->readAloudStop->setEnabled(state == ReadAloud::Speaking || state == ReadAloud::Paused);
    m_ui->readAloudSpeed->setEnabled(available);
    m_ui->readAloudStatus->setText(available       ? QString()
                                   : why.isEmpty() ? tr("読み上げはまだ使えません。")
                                                   : why);
    m_ui->readAloudStatus->setVisible(!available);
}

// The check mark is left alone, so a choice with furigana on survives while no engine is there,
// and choice() still reports it.
void ReadingPanel::setFuriganaAvailable(bool available, const QString &why)
{
    m_ui->furiganaOn->setEnabled(available);
    // Worked out here as well, because enabling the check box does not send toggled and the
    // handler would not run.
    m_ui->furiganaGrade->setEnabled(available && m_ui->furiganaOn->isChecked());
    m_ui->furiganaOn->setToolTip(available       ? QString()
                                 : why.isEmpty() ? tr("ふりがなはまだ使えません。")
                                                 : why);
}

// Sends the complete choice whichever control changed, so a receiver can store or apply it without
// asking the panel.
void ReadingPanel::announce()
{
    if (!m_showing)
        emit choiceChanged(choice());
}

} // namespace norvix::readability
