/*
 * Builds a right-to-left page on which the user edits a prepared problem report, then hands it to
 * the mail app or the clipboard. ready() makes the widgets and fills the draft from
 * SupportReport's template; the three buttons lead to open_mail(), copy_address() and
 * copy_report(). These read the draft as it stands when pressed and answer in the one status
 * label. They are public, so they test the widget pointers, which are null until ready() has run.
 */
#include "community/SupportReportScreen.h"

#include "community/SupportReport.h"
#include "engine/Services.h"
#include "engine/Theme.h"
#include "look/PageKit.h"
#include "look/Palette.h"
#include "look/StudyUiMetrics.h"
#include "look/kit/KitButton.h"
#include "look/kit/PremiumUI.h"
#include "shell/SafeArea.h"
#include "community/CommunityLinks.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTextOption>
#include <QVBoxLayout>

#include <cmath>

SupportReportScreen::SupportReportScreen(QWidget* parent) : Screen(parent) {
    setObjectName(QStringLiteral("SupportReportScreen"));
}

void SupportReportScreen::ready() {
    // Read once and kept, so the address shown on the page is the same one that the two copy
    // actions use later.
    _email = SupportReport::EMAIL();
    const auto* palette = Services::get<Palette>(QStringLiteral("Palette"));
    // Without a palette service the page counts as light, which matches the light fallback colours
    // chosen below.
    const bool light = !palette || palette->is_light();
    const double unit = StudyUiMetrics::scale_for(this);
    const auto px = [unit](double v) { return int(std::round(v * unit)); };
    const QColor ink = palette ? palette->text_primary() : Palette::C_TEXT_L;
    const QColor muted = palette ? palette->text_mute() : Palette::C_MUTE_L;

    // A child widget paints its own Window colour only when this is on; without it the colour set
    // below would not show.
    setAutoFillBackground(true);
    QPalette colours = this->palette();
    colours.setColor(QPalette::Window, palette ? palette->background_color() : Palette::BG_LIGHT);
    setPalette(colours);
    if (palette) Themes::set_theme(this, palette->current_theme());
    setLayoutDirection(Qt::RightToLeft);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    PageKit::ScrollBody frame = PageKit::scroll_body(this, px(12));
    outer->addWidget(frame.scroll);
    // The insets are added before px() runs, so they are scaled together with the margin: 16 plus
    // an inset of 24 at unit 1.5 gives 60.
    double top = 16, bottom = 16;
    if (auto* safe = Services::get<SafeArea>(QStringLiteral("SafeArea"))) {
        top += safe->top_inset();
        bottom += safe->bottom_inset();
    }
    frame.column->setContentsMargins(px(16), px(top), px(16), px(bottom));

    auto* header = new QHBoxLayout;
    auto* back = new KitButton(QStringLiteral("رجوع"), frame.body);
    back->setObjectName(QStringLiteral("SupportBack"));
    PremiumUI::button(back, unit, false);
    back->set_autowrap(false);
    back->setMinimumWidth(px(80));
    back->setMinimumHeight(px(44));
    connect(back, &QPushButton::clicked, this, [] { PageKit::go_back(); });
    header->addWidget(back);
    QLabel* title = PageKit::label(QStringLiteral("الإبلاغ عن مشكلة"), px(24), true, ink, frame.body);
    title->setObjectName(QStringLiteral("SupportTitle"));
    header->addWidget(title, 1);
    frame.column->addLayout(header);

    // "إلى:" read first, at the right, and the address left to right after it.
    QLabel* to = PageKit::label(QStringLiteral("إلى: ") + PageKit::ltr(_email), px(16), true, ink, frame.body);
    to->setObjectName(QStringLiteral("SupportAddress"));
    to->setTextInteractionFlags(Qt::TextSelectableByMouse);
    frame.column->addWidget(to);
    frame.column->addWidget(PageKit::label(
        QStringLiteral("صف المشكلة، ثم افتح تطبيق البريد. راجع الرسالة واضغط إرسال هناك؛ لا يرسل التطبيق أي بلاغ تلقائيًا."),
        px(16), false, ink, frame.body));
    frame.column->addWidget(PageKit::label(
        QStringLiteral("يحتوي النموذج على إصدار التطبيق واسم النظام فقط. لا تكتب كلمة مرور أو معلومات شخصية حساسة. "
                       "يمكنك إرفاق صورة من تطبيق البريد بعد مراجعتها."),
        px(14), false, muted, frame.body));

    _draft = new QPlainTextEdit(frame.body);
    _draft->setObjectName(QStringLiteral("ReportDraft"));
    _draft->setMinimumHeight(px(230));
    _draft->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    _draft->setLayoutDirection(Qt::RightToLeft);
    // This is a copy, so the changes below reach the editor only through setDefaultTextOption().
    QTextOption option = _draft->document()->defaultTextOption();
    // Right to left, so lines without a letter ("1. ", "---") start at the right with the rest;
    // Latin words keep their own order inside a line.
    option.setTextDirection(Qt::RightToLeft);
    // In a right-to-left layout Qt mirrors a plain AlignRight to the left; AlignAbsolute keeps it
    // at the physical right.
    option.setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
    // Breaks between words where it can, and inside a long unbroken word or link rather than
    // letting it run past the edge.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    _draft->document()->setDefaultTextOption(option);
    _draft->setFont(PageKit::font(px(16)));
    const QString surface = StyleBox::css_color(palette ? palette->surface() : Palette::C_SURFACE_L);
    const QString border = light ? QStringLiteral("#C5CEDF") : QStringLiteral("#3A4766");
    // The three-string arg() fills %1 to %3 at once; each later arg() fills the lowest number
    // left, so the order must stay radius, padding, focus colour.
    _draft->setStyleSheet(QStringLiteral("QPlainTextEdit { background: %1; color: %2; border: 1px solid %3;"
                                         " border-radius: %4px; padding: %5px; }"
                                         " QPlainTextEdit:focus { border: 2px solid %6; }")
                              .arg(surface, StyleBox::css_color(ink), border)
                              .arg(px(10))
                              .arg(px(8))
                              .arg(StyleBox::css_color(Palette::C_PRIMARY)));
    _draft->setPlainText(SupportReport::template_text());
    frame.column->addWidget(_draft);

    // The reference captures are good only while ready() runs, so this must not be stored. The
    // connection itself keeps just the screen and the member pointer. Only the mail button passes
    // true to PremiumUI::button().
    const auto add_button = [&](const QString& text, const QString& name, void (SupportReportScreen::*action)()) {
        auto* b = new KitButton(text, frame.body);
        b->setObjectName(name);
        PremiumUI::button(b, unit, name == QLatin1String("SupportOpenMail"));
        b->set_autowrap(true);
        b->setMinimumHeight(px(48));
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        connect(b, &QPushButton::clicked, this, action);
        frame.column->addWidget(b);
    };
    add_button(QStringLiteral("فتح رسالة البريد"), QStringLiteral("SupportOpenMail"), &SupportReportScreen::open_mail);
    add_button(QStringLiteral("نسخ عنوان البريد"), QStringLiteral("SupportCopyAddress"), &SupportReportScreen::copy_address);
    add_button(QStringLiteral("نسخ نص البلاغ"), QStringLiteral("SupportCopyReport"), &SupportReportScreen::copy_report);

    _status = PageKit::label(START_STATUS, px(15), false, muted, frame.body);
    _status->setObjectName(QStringLiteral("SupportStatus"));
    frame.column->addWidget(_status);
    frame.column->addStretch(1);
}

void SupportReportScreen::open_mail() {
    if (!_draft || !_status) return;
    const QString body = _draft->toPlainText();
    // The count is in code points: 2000 pass and 2001 are refused, and an emoji that takes two
    // UTF-16 units may count as one. A refused draft stays as typed, so the user can shorten or
    // copy it.
    if (!SupportReport::fits(body)) {
        _status->setText(TOO_LONG);
        return;
    }
    // mailto() has already percent-encoded the subject and body, so the Arabic in them survives
    // the Latin-1 conversion.
    const bool opened = CommunityLinks::open_link(SupportReport::mailto(body).toLatin1());
    // True means only that the link was opened; the OPENED text therefore still asks the user to
    // press send.
    _status->setText(opened ? OPENED : NOT_OPENED);
}

void SupportReportScreen::copy_address() {
    if (auto* clipboard = QGuiApplication::clipboard()) clipboard->setText(_email);
    if (_status) _status->setText(QStringLiteral("نُسخ عنوان البريد. يمكنك لصقه في خانة المستلِم."));
}

// Has no length check, because TOO_LONG points the user here with a text that the mail link cannot
// take.
void SupportReportScreen::copy_report() {
    if (_draft)
        if (auto* clipboard = QGuiApplication::clipboard()) clipboard->setText(_draft->toPlainText());
    if (_status) _status->setText(QStringLiteral("نُسخ نص البلاغ. راجعه وأرسله بنفسك إلى ") + _email);
}
