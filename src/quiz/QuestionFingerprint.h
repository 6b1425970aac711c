#pragma once
#include <QString>

// The identity of a question's text across cards and quizzes: two cards that ask the same thing,
// however their spacing or line breaks differ, share one fingerprint. Study advice counts a
// question once by it and remembers by it which questions a learner has already been shown.
namespace QuestionFingerprint {

// SHA-256 of the UTF-8 bytes of the text with every space and line feed removed, as 64
// lowercase hexadecimal digits.
QString of(const QString& question);

}  // namespace QuestionFingerprint
