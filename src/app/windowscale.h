#pragma once

#include <QString>

#include <optional>

// How large the whole window is drawn: a factor for projectors, from the setting
// NORVIX_SCALE or remembered per textbook.
namespace norvix::app::windowscale {

constexpr double smallest = 1.0;
constexpr double largest = 3.0;
constexpr double step = 0.25;

// The factor a setting's text asks for; nothing for an empty, unreadable or
// out-of-range text.
std::optional<double> parseScale(const QString &text);
// factor moved by steps (negative: smaller), kept within smallest..largest.
double steppedScale(double factor, int steps);
// The factor remembered for the textbook in worksFolder, if any.
std::optional<double> rememberedScale(const QString &worksFolder);
bool rememberScale(const QString &worksFolder, double factor, QString *error = nullptr);
// A value kept for the textbook in worksFolder under group ("scale", "pagezoom") in the
// settings file; empty when there is none.
QString rememberedText(const QString &group, const QString &worksFolder);
// Never writes over a damaged settings file. False, with a message for the user in error,
// when nothing was written.
bool rememberText(const QString &group, const QString &worksFolder, const QString &value,
                  QString *error = nullptr);
// The factor of this start: NORVIX_SCALE when set, else the remembered one, else 1.
double startScale(const QString &worksFolder);
// Called before the application object exists: makes Qt draw everything at factor.
void applyBeforeStart(double factor);

} // namespace norvix::app::windowscale
