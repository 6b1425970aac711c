#pragma once
#include "engine/Screen.h"

#include <QString>

class QLabel;
class QPlainTextEdit;

// `ui/SupportReportScreen`: a prepared report the user sends with the device's own mail app, or
// copies. The text lives only in the screen; each visit starts from a fresh form.
class SupportReportScreen : public Screen {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("ui/SupportReportScreen");
    static inline const QString START_STATUS = QStringLiteral(
        "إذا لم يفتح تطبيق البريد، انسخ العنوان والنص وأرسلهما من خدمة البريد التي تستخدمها. الحد الأقصى لفتح المسودة: ٢٠٠٠ حرف.");
    static inline const QString TOO_LONG = QStringLiteral(
        "النص طويل. قلّله إلى ٢٠٠٠ حرف، أو استخدم «نسخ نص البلاغ» والصقه في رسالة بريد بنفسك.");
    static inline const QString OPENED = QStringLiteral(
        "راجع الرسالة واضغط إرسال في تطبيق البريد. إذا لم يُفتح، استخدم زري النسخ. لم يتم إرسال البلاغ من داخل التطبيق.");
    static inline const QString NOT_OPENED = QStringLiteral(
        "تعذّر فتح البريد. انسخ العنوان ونص البلاغ وأرسلهما من تطبيق البريد لديك. لم يُرسل أي بلاغ.");

    explicit SupportReportScreen(QWidget* parent = nullptr);
    QPlainTextEdit* draft() const { return _draft; }
    QLabel* status() const { return _status; }
    void open_mail();
    void copy_address();
    void copy_report();

protected:
    void ready() override;

private:
    QPlainTextEdit* _draft = nullptr;
    QLabel* _status = nullptr;
    QString _email;
};
