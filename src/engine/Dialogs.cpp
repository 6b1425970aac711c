#include "engine/Dialogs.h"

#include "engine/Layer.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

Window::Window(QWidget* parent) : QWidget(parent), _panel(new QFrame(this)) {
    setLayoutDirection(Qt::RightToLeft);
    _panel->setObjectName("WindowPanel");
    _panel->setStyleSheet(
        "#WindowPanel { background: #1b2140; border: 1px solid #2f3a6b; border-radius: 16px; }"
        "#WindowPanel QLabel { color: #eef1ff; background: transparent; }"
        "#WindowPanel QPushButton { min-height: 40px; padding: 4px 18px; border-radius: 12px;"
        " background: #2d3a73; color: #ffffff; border: none; font-weight: 600; }"
        "#WindowPanel QPushButton#ok { background: #5b7cfa; }");
    hide();
}

void Window::popup_centered(QSize panel_size) {
    if (panel_size.isValid()) _panel_size = panel_size;
    if (parentWidget()) setGeometry(parentWidget()->rect());
    place_panel();
    show();
    raise();
    _panel->setFocus();
}

void Window::dismiss() {
    emit close_requested();
}

void Window::resizeEvent(QResizeEvent*) { place_panel(); }

void Window::place_panel() {
    QSize size = _panel_size.boundedTo(this->size() - QSize(16, 16)).expandedTo(QSize(120, 80));
    _panel->setGeometry(QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size));
}

void Window::mousePressEvent(QMouseEvent* e) {
    // The backdrop takes every press, so nothing below the window can be touched.
    e->accept();
}

void Window::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 0, 0, 110));
}

AcceptDialog::AcceptDialog(QWidget* parent)
    : Window(parent), _buttons(new QWidget(panel())), _title(new QLabel(panel())), _text(new QLabel(panel())),
      _ok(new QPushButton(_buttons)) {
    auto* column = new QVBoxLayout(panel());
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(10);
    // Dialog texts may quote names or server replies: shown as written, never as markup.
    _title->setTextFormat(Qt::PlainText);
    _text->setTextFormat(Qt::PlainText);
    _title->setObjectName("title");
    QFont title_font = _title->font();
    title_font.setBold(true);
    title_font.setPointSizeF(title_font.pointSizeF() * 1.15);
    _title->setFont(title_font);
    _text->setObjectName("text");
    _text->setWordWrap(true);
    _text->setAlignment(Qt::AlignCenter);
    _title->setAlignment(Qt::AlignCenter);
    column->addWidget(_title);
    column->addWidget(_text, 1);
    auto* row = new QHBoxLayout(_buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    _ok->setObjectName("ok");
    _ok->setText("OK");
    row->addStretch(1);
    row->addWidget(_ok);
    row->addStretch(1);
    column->addWidget(_buttons);
    connect(_ok, &QPushButton::clicked, this, &AcceptDialog::confirm);
}

void AcceptDialog::set_title(const QString& title) { _title->setText(title); }
void AcceptDialog::set_text(const QString& text) { _text->setText(text); }
void AcceptDialog::set_ok_text(const QString& text) { _ok->setText(text); }
QString AcceptDialog::title() const { return _title->text(); }
QString AcceptDialog::text() const { return _text->text(); }

void AcceptDialog::cancel() {
    hide();
    emit canceled();
}

void AcceptDialog::confirm() {
    hide();
    emit confirmed();
}

ConfirmationDialog::ConfirmationDialog(QWidget* parent) : AcceptDialog(parent), _cancel(new QPushButton(_buttons)) {
    _cancel->setObjectName("cancel");
    _cancel->setText("Cancel");
    auto* row = static_cast<QHBoxLayout*>(_buttons->layout());
    row->insertWidget(2, _cancel);
    connect(_cancel, &QPushButton::clicked, this, &AcceptDialog::cancel);
}

void ConfirmationDialog::set_cancel_text(const QString& text) { _cancel->setText(text); }
