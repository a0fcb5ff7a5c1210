#pragma once
// The alarm's hour and minute fields as a time of day, and the title field kept on one line.
#include <QString>
#include <QValidator>
#include <optional>

// The number of an hour (highest 23) or minute (highest 59) field: one or two decimal digits,
// so that "9" means 09; nullopt for an empty field, other characters or a number too high.
std::optional<int> alarmFieldNumber(const QString &text, int highest);

// The alarm time of the two fields as the clock shows it, "hh:mm"; nullopt when either
// field holds no time.
std::optional<QString> alarmTimeOf(const QString &hour, const QString &minute);

// Makes CR and LF of a typed, pasted or set text spaces (a CR LF pair one space), so that a
// title never holds a line break and the user sees what the caption will be.
class SingleLineValidator : public QValidator {
  public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override;
};
