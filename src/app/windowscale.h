// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

// How large the whole window is drawn: a factor for projectors, from the setting "窓の倍率"
// (NORVIX_SCALE), taken at start.
namespace norvix::app::windowscale {

constexpr double smallest = 1.0;
constexpr double largest = 3.0;

// The factor a setting's text asks for; nothing for an empty, unreadable or
// out-of-range text.
std::optional<double> parseScale(const QString &text);
// A value kept for the textbook in worksFolder under group ("pagezoom") in the
// settings file; empty when there is none.
QString rememberedText(const QString &group, const QString &worksFolder);
// Never writes over a damaged settings file. False, with a message for the user in error,
// when nothing was written.
bool rememberText(const QString &group, const QString &worksFolder, const QString &value,
                  QString *error = nullptr);
// The factor of this start: NORVIX_SCALE when set, else the settings file's, else 1.
double startScale();
// Called before the application object exists: makes Qt draw everything at factor.
void applyBeforeStart(double factor);

} // namespace norvix::app::windowscale
