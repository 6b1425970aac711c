// A page of the style kit for looking at both colour modes: panes, buttons in every state,
// fields, progress bars, icons, columns and surfaces. Built in the mode in force.
#pragma once
#include "ToolPage.h"
#include "engine/Containers.h"
#include "engine/Screen.h"
#include "engine/Services.h"
#include "engine/Theme.h"
#include "look/Palette.h"
#include "look/kit/KitButton.h"
#include "look/kit/PremiumColumns.h"
#include "look/kit/PremiumSurface.h"
#include "look/kit/PremiumUI.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QScrollArea>
#include <QSvgRenderer>
#include <QVBoxLayout>

// Builds a scrolling sample page of the kit's widgets, with a small SVG widget for its icon rows.
// The constructor stacks everything from top to bottom in one column, using text() and card() for
// the repeated pieces and force_state() to put buttons in a state without real input. Focus takes
// two steps: the constructor only marks a button, and ready() focuses it once there is a window to
// be active. Label colours are read while building, so a change of mode needs a new page.
class KitIcon : public QWidget {
public:
    // The SVG is loaded once here and reused by each paint; the name is turned into a path by the
    // kit.
    KitIcon(const QString& name, QWidget* parent) : QWidget(parent), _renderer(PremiumUI::icon_path(name)) {
        setFixedSize(36, 36);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // Rendering into the whole rectangle scales the drawing to the fixed 36 by 36 size,
        // whatever size the SVG declares.
        _renderer.render(&p, QRectF(rect()));
    }

private:
    QSvgRenderer _renderer;
};

class KitPage : public Screen {
public:
    KitPage() {
        setObjectName(QStringLiteral("KitPage"));
        // May be null, which is why the progress bars below check it before asking for their
        // style.
        Palette* palette = dress_tool_page(this);

        auto* outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        // The page is taller than a phone: it scrolls rather than squeezing its rows together.
        auto* scroll = new QScrollArea(this);
        scroll->setObjectName(QStringLiteral("KitScroll"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The content follows the viewport's width, which lets the labels wrap. With the
        // horizontal bar off, anything wider than the viewport could not be scrolled to.
        scroll->setWidgetResizable(true);
        scroll->viewport()->setAutoFillBackground(false);
        outer->addWidget(scroll);
        auto* margin = new MarginContainer;
        scroll->setWidget(margin);
        // Must come after setWidget(), because QScrollArea turns the background fill on for the
        // widget it is given. The viewport's own fill is off too, since either one would hide the
        // page colour.
        margin->setAutoFillBackground(false);  // the page colour shows through
        PremiumUI::responsive_margin(margin, 1.0);
        auto* body = new QWidget(margin);
        margin->add(body);
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(14);

        column->addWidget(text(PremiumUI::clean_title(QStringLiteral("📐 أدوات التصميم")), 24, true));
        column->addWidget(text(QStringLiteral("الألوان والألواح والأزرار في الوضعين الفاتح والداكن."), 15, false));

        auto* pane = new PanelContainer(body);
        Themes::set_stylebox_override(pane, QStringLiteral("panel"), PremiumUI::pane());
        auto* pane_box = new QVBoxLayout;
        auto* pane_body = new QWidget(pane);
        // Once the layout is installed, each widget added to it becomes a child of pane_body,
        // which gives the parentless labels from text() an owner.
        pane_body->setLayout(pane_box);
        pane_box->setContentsMargins(0, 0, 0, 0);
        pane_box->addWidget(text(QStringLiteral("لوحة عادية"), 18, true));
        pane_box->addWidget(text(QStringLiteral("نص ثانوي داخل اللوحة يلتفّ على عدة أسطر عند الحاجة دون أن يُقصّ."), 15, false));
        auto* field = new QLineEdit(pane_body);
        field->setObjectName(QStringLiteral("AnswerField"));
        field->setPlaceholderText(QStringLiteral("اكتب إجابتك هنا"));
        pane_box->addWidget(field);
        auto* bar = new QProgressBar(pane_body);
        bar->setRange(0, 100);
        bar->setValue(62);
        if (palette) palette->style_progress(bar);
        pane_box->addWidget(bar);
        auto* done = new QProgressBar(pane_body);
        // A full bar beside the partial one above, styled with the extra true argument so both
        // looks can be compared.
        done->setRange(0, 100);
        done->setValue(100);
        if (palette) palette->style_progress(done, true);
        pane_box->addWidget(done);
        pane->add(pane_body);
        pane->refresh_style();
        column->addWidget(pane);

        auto* states = new QGridLayout;
        states->setSpacing(10);
        const QStringList names{"normal", "hover", "pressed", "disabled", "focus"};
        const QStringList labels{"عادي", "تمرير", "مضغوط", "معطّل", "تركيز"};
        // The grid has one row per state and one column per kind: secondary buttons in column 0,
        // primary in column 1. The inner bound drops the last name for primary buttons, so they
        // get 4 rows against 5, and "focus" must stay last in names.
        for (int primary = 0; primary < 2; ++primary) {
            // One control holds the focus at a time: the ring is shown on a secondary button.
            for (int i = 0; i < names.size() - primary; ++i) {
                auto* b = new KitButton(labels[i], body);
                PremiumUI::button(b, 1.0, primary == 1);
                force_state(b, names[i]);
                states->addWidget(b, i, primary);
            }
        }
        column->addLayout(states);

        // Two rows of five: ten icons in one row do not fit a phone's width.
        auto* icons = new QGridLayout;
        icons->setSpacing(10);
        const char* icon_names[] = {"book", "review", "chart", "clock", "target", "sound", "moon", "user", "award", "play"};
        // Row is i / 5 and column i % 5: "user", at index 7, lands in row 1, column 2. The bound
        // 10 is written by hand and must match the length of icon_names.
        for (int i = 0; i < 10; ++i)
            icons->addWidget(new KitIcon(QString::fromLatin1(icon_names[i]), body), i / 5, i % 5, Qt::AlignCenter);
        column->addLayout(icons);

        auto* columns = new PremiumColumns(body);
        // Children inherit the direction, so the cards' contents run from right to left as well.
        columns->setLayoutDirection(Qt::RightToLeft);
        // No layout call places the cards: passing columns as the parent is what puts them in it.
        // Creation order is therefore child order, and the full-width text has to be parented
        // between the second and third cards.
        auto* a = card(QStringLiteral("مراجعة اليوم"), QStringLiteral("٣ بطاقات مستحقة"), columns, true);
        auto* b = card(QStringLiteral("امتحان تجريبي"), QStringLiteral("٤٥ دقيقة"), columns, false);
        Q_UNUSED(a);
        Q_UNUSED(b);
        auto* between = text(QStringLiteral("نص يأخذ سطرًا كاملًا بين البطاقات"), 15, false);
        between->setParent(columns);
        card(QStringLiteral("الحاسبة البيانية"), QStringLiteral("ارسم الدوال وادرسها"), columns, false);
        column->addWidget(columns);

        auto* surface = new PremiumSurface(body);
        // Fixed colours, unlike the palette ones above: the gradient and its white text are the
        // same in both modes.
        surface->gradient_start = QColor("#3948B5");
        surface->gradient_end = QColor("#5967D9");
        surface->gradient_radius = 18;
        auto* surface_text = new QLabel(QStringLiteral("سطح متدرّج بزوايا مستديرة"), surface);
        surface_text->setStyleSheet(QStringLiteral("color: white; font-size: 18px; font-weight: 700;"));
        surface_text->setAlignment(Qt::AlignCenter);
        surface_text->setMinimumHeight(70);
        surface->add(surface_text);
        column->addWidget(surface);
        // Takes up the spare height when the window is taller than the content, so the rows are
        // not spread apart.
        column->addStretch(1);
    }

protected:
    // The window is made active first because a widget receives keyboard focus only in the active
    // window. Buttons without the mark return an invalid property, which reads as false, so they
    // are skipped; if several were marked, the last one found would keep the focus.
    void ready() override {
        // Focus is given once the page is in the shown window.
        QApplication::setActiveWindow(window());
        for (KitButton* b : findChildren<KitButton*>())
            if (b->property("_kit_focus").toBool()) b->setFocus();
    }

private:
    // The label has no parent, so the caller must add it to a layout or call setParent() to give
    // it an owner. Bold also selects the main ink colour, and plain text the muted one.
    QLabel* text(const QString& s, int size, bool bold) {
        auto* label = new QLabel(s);
        label->setWordWrap(true);
        const QColor colour = bold ? PremiumUI::ink() : PremiumUI::muted();
        // The colour is written as a literal #rrggbb, so it drops any alpha and does not follow a
        // later change of mode. A bold text of size 24 ends in "font-size:24px;font-weight:700;".
        label->setStyleSheet(QStringLiteral("color:%1;font-size:%2px;%3")
                                 .arg(colour.name()).arg(size).arg(bold ? QStringLiteral("font-weight:700;") : QString()));
        return label;
    }
    // Builds a titled panel that belongs to parent; highlight is passed on to the pane style. The
    // style override and the content are both in place before refresh_style() is called.
    QWidget* card(const QString& title, const QString& line, QWidget* parent, bool highlight) {
        auto* panel = new PanelContainer(parent);
        Themes::set_stylebox_override(panel, QStringLiteral("panel"), PremiumUI::pane(1.0, highlight));
        auto* inner = new QWidget(panel);
        auto* box = new QVBoxLayout(inner);
        box->setContentsMargins(0, 0, 0, 0);
        box->addWidget(text(PremiumUI::clean_title(title), 17, true));
        box->addWidget(text(line, 14, false));
        panel->add(inner);
        panel->refresh_style();
        return panel;
    }
    // Sets the state directly, without mouse events, so no click is emitted. "normal" matches no
    // branch and leaves the button as built. "focus" only leaves a mark for ready(), as the page
    // is not yet in a shown window.
    void force_state(KitButton* b, const QString& state) {
        if (state == QLatin1String("hover")) b->setAttribute(Qt::WA_UnderMouse, true);
        else if (state == QLatin1String("pressed")) b->setDown(true);
        else if (state == QLatin1String("disabled")) b->setEnabled(false);
        else if (state == QLatin1String("focus")) b->setProperty("_kit_focus", true);
    }
};
