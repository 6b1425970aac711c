#pragma once
#include <QString>

// The problem report: the support address, the length limit, the prepared form and the mail link
// the device's mail app opens. The app never sends a report itself.
class SupportReport {
public:
    static constexpr int MAX_BODY_LENGTH = 2000;  // characters (code points), not bytes or UTF-16 units
    static inline const QString SUBJECT = QStringLiteral("QalaMiro — الإبلاغ عن مشكلة");
    static QString EMAIL();  // the packaged setting
    static QString template_text();  // the form, with the app's version and the system's name
    static QString system_name();
    static int length(const QString& body);  // in code points
    static bool fits(const QString& body) { return length(body) <= MAX_BODY_LENGTH; }
    // "mailto:<address>?subject=…&body=…", CR LF and lone CR made LF, both parts RFC 3986 encoded.
    static QString mailto(const QString& body);
};
