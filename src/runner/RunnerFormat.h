#pragma once
#include <QString>
#include <initializer_list>

// Fills the runner's question templates, written as for a printf-style formatter: "%d" takes a
// whole number in ASCII digits, "%s" a text, "%%" is one percent sign. Our own, over QString,
// so no locale and no C library decides the digits. A placeholder left without a value stays
// as written, so a short list shows in the text instead of reading past it.
namespace RunnerFormat {

struct Arg {
    Arg(int value) : number(value) {}
    Arg(const QString& value) : text(&value), is_text(true) {}
    int number = 0;
    const QString* text = nullptr;
    bool is_text = false;
};

QString fill(QStringView pattern, std::initializer_list<Arg> args);

}  // namespace RunnerFormat
