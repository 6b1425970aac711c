/*
 * Copies a pattern character by character, using up one argument, in order, for each %d or %s.
 */
#include "runner/RunnerFormat.h"

namespace RunnerFormat {

QString fill(QStringView pattern, std::initializer_list<Arg> args) {
    QString out;
    out.reserve(pattern.size() + 8 * qsizetype(args.size()));
    auto next = args.begin();
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c != u'%' || i + 1 >= pattern.size()) {
            out += c;
            continue;
        }
        const QChar kind = pattern[i + 1];
        if (kind == u'%') {
            out += u'%';
            ++i;
        } else if ((kind == u'd' || kind == u's') && next != args.end()) {
            // The argument's own type decides how it is written, not the letter.
            if (next->is_text)
                out += *next->text;
            else
                out += QString::number(next->number);
            ++next;
            ++i;
        } else {
            // Only the percent sign is copied; the next round copies the letter after it.
            out += c;
        }
    }
    return out;
}

}  // namespace RunnerFormat
