/*
 * Declares a Qt screen that holds one sign-in form, with its texts kept as class constants and its
 * working state in private members. Two sign-in providers report back through separate success and
 * failure handlers, while year, stream and lock handling sit in private methods that share the
 * same widgets. The static helpers take everything they need as arguments, so they can be called
 * without creating a screen.
 */
#pragma once
#include "engine/Screen.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <nlohmann/json_fwd.hpp>

// Below, these types appear only behind pointers or references, so declaring their names is enough
// here; a source file that calls their members needs the full headers.
class AcceptDialog;
class ConfirmationDialog;
class PremiumLoginLayout;
class QComboBox;
class QFont;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QWidget;

// The door of the app: the form opens only for a signed-in learner (Google or Facebook), takes the
// name, year and stream, applies the one-level-per-account lock, stores the identity and opens the
// home hub. An entry screen: leaving it clears the navigation history.
class LoginScreen : public Screen {
    Q_OBJECT
public:
    // Being inline, this string can be defined in the header and still be one object across all
    // source files. It is built during static initialization, so static initializers in other
    // source files should not count on it being ready.
    static inline const QString MAIN_MENU = QStringLiteral("ui/MainMenu");
    static constexpr int NAME_MAX_LENGTH = 40;  // the longest name the backend keeps

    struct Year {
        QString value;
        QString label;
    };
    // Not inline, unlike the strings around it, so it needs exactly one definition in a source
    // file.
    static const QList<Year> YEARS;

    static inline const QString GATE_TEXT = QStringLiteral("🔒 سجّل الدخول بحساب Google للمتابعة");
    static inline const QString GOOGLE_SIGNED = QStringLiteral("✓ مُسجّل بـ Google");
    static inline const QString GOOGLE_SIGN_IN = QStringLiteral("●  تسجيل الدخول بـ Google");
    static inline const QString GOOGLE_FAILED = QStringLiteral("تعذّر الدخول بـ Google — أعد المحاولة");
    static inline const QString FACEBOOK_SIGNED = QStringLiteral("✓ مُسجّل بـ Facebook");
    static inline const QString FACEBOOK_SIGN_IN = QStringLiteral("◆  تسجيل الدخول بـ Facebook");
    static inline const QString FACEBOOK_FAILED = QStringLiteral("تعذّر الدخول بـ Facebook — أعد المحاولة");
    static inline const QString SIGN_IN_FAILED_DEFAULT = QStringLiteral("تعذّر تسجيل الدخول. أعد المحاولة.");
    static inline const QString PICK_YEAR = QStringLiteral("اختر مستواك الدراسي");
    // The escape U+FE0F is an invisible selector that asks for the emoji form of the sign before
    // it. It counts as a character when the text is compared or measured.
    static inline const QString PICK_YEAR_FIRST = QStringLiteral("⚠\uFE0F اختر مستواك الدراسي أولاً");
    static inline const QString ENTER_NAME = QStringLiteral("أدخل اسمك من فضلك");
    static inline const QString COMING_SOON_TOOLTIP = QStringLiteral("قريبًا — هذا المستوى غير متاح مؤقتًا");
    static inline const QString CORRECTION_DONE = QStringLiteral(
        "✅ تم تسجيل التعديل. انتبه: هذا كان تعديلك الوحيد المسموح. لن تستطيع تغيير المستوى بعد الآن إلا في شهر جوان.");
    static inline const QString NO_LOCK_TITLE = QStringLiteral("اختر مستواك بعناية");
    // The limits are plain words in this text: registering at 20:00 would leave until 08:00 the
    // next day for the correction. If the rule changes, this wording must change with it, as must
    // the mention of June in CORRECTION_DONE.
    static inline const QString NO_LOCK_SUMMARY =
        QStringLiteral("حسابك لمستوى واحد. تصحيح واحد خلال 12 ساعة من التسجيل، ثم التغيير في جوان.");
    static inline const QString DETAILS_SHOW = QStringLiteral("اقرأ التفاصيل");
    static inline const QString DETAILS_HIDE = QStringLiteral("إخفاء التفاصيل");
    static inline const QString HOME_UNAVAILABLE =
        QStringLiteral("تعذّر فتح الصفحة الرئيسية الآن. أعد المحاولة بعد قليل.");

    // A given parent owns the screen and deletes it; with a null parent, the creator must arrange
    // its deletion.
    explicit LoginScreen(QWidget* parent = nullptr);

    // The title's font size: from 44 down to 24, the first at which the text fits the width.
    static int fitted_title_size(const QFont& font, const QString& text, int available_width);
    // Whether the stream has content for the year, by the adaptive skill catalog's contexts.
    static bool stream_has_content(const nlohmann::json& catalog, const QString& year, const QString& stream);

protected:
    void ready() override;
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    // Returning true stops the event from reaching the watched object, so events that are merely
    // observed must be passed on.
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void build_layout();
    void _fit_brand_title();
    void _fit_panel();
    void _settle_layout();
    void _populate_years();
    void _setup_coming_soon_notice();
    void _apply_year_selection();
    void _setup_social_buttons();
    void _setup_level_notice();
    void _update_notice_text();
    void _update_gate();
    void _apply_lock_ui();
    void _force_locked_selection();
    void _on_start_pressed();
    bool _is_coming_soon_stream(const QString& year, const QString& stream) const;
    void _confirm_first_choice(const QString& name, const QString& year, const QString& stream);
    QString _combo_label(const QString& year, const QString& stream) const;
    void _show_lock_dialog(const QString& text, bool enters_app = false);
    void _show_coming_soon_year_dialog(const QString& year);
    void _show_coming_soon_dialog(const QString& stream);
    void _enter_app();

    void _on_google_signed_in();
    void _on_google_failed(const QString& message);
    void _on_facebook_signed_in();
    void _on_facebook_failed();
    void _suggest_name(const QString& suggestion);
    bool _signed_in() const;
    QString _year_label(const QString& year) const;
    QString _stream_label(const QString& stream) const;
    int _insert_index_after_subtitle() const;
    // The slot is a non-const reference, so the method can store a dialog directly in the caller's
    // member.
    AcceptDialog* _message_dialog(QPointer<AcceptDialog>& slot, const QString& name, const QString& title);
    void _popup(AcceptDialog* dialog);

    // These raw pointers start null and, unlike QPointer, are not reset when a widget is deleted.
    PremiumLoginLayout* _layout = nullptr;
    QScrollArea* _scroll = nullptr;
    QVBoxLayout* _form = nullptr;
    QWidget* _box = nullptr;
    QLabel* _title = nullptr;
    QLabel* _subtitle = nullptr;
    QLineEdit* _name = nullptr;
    QComboBox* _year = nullptr;
    QLabel* _stream_caption = nullptr;
    QComboBox* _stream = nullptr;
    QPushButton* _start = nullptr;
    QLabel* _error = nullptr;
    QLabel* _gate = nullptr;
    QPushButton* _google = nullptr;
    QPushButton* _facebook = nullptr;
    QWidget* _notice = nullptr;
    QLabel* _notice_title = nullptr;
    QLabel* _notice_summary = nullptr;
    QPushButton* _notice_details = nullptr;
    QLabel* _notice_full = nullptr;
    // Qt does not tie this list to the combo box, so both must be refilled together or their
    // positions drift apart.
    QStringList _stream_ids;  // the streams the stream picker offers now
    // Each QPointer turns null by itself when its dialog is destroyed, so test it before reuse.
    QPointer<AcceptDialog> _lock_dialog, _coming_soon_year_dialog, _coming_soon_dialog;
    // This value outlives a single dialog, so an old true would carry over to a later message
    // unless it is set again.
    bool _lock_ok_enters_app = false;
};
