#pragma once
#include <QColor>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

#include "cloud/BackendReply.h"

class BackendService;
class KitButton;
class QLabel;
class QLineEdit;
class QVBoxLayout;
class QWidget;

// What the online screens (cloud, leaderboard, classes, dashboard) share: their page frame, texts,
// buttons, fields, row cards, waiting displays and the colours of outcomes. Sizes are units.
namespace OnlineKit {

inline const QString UNAVAILABLE = QStringLiteral("هذه الميزة غير متاحة حاليًا. حاول لاحقًا.");

struct Colours {
    QColor text, muted, green, amber, card, own;
    static Colours current();
};

struct Page {
    double unit = 1.0;
    QVBoxLayout* column = nullptr;
    QWidget* body = nullptr;
    int px(double units) const;
    static Page at(double unit) {
        Page p;
        p.unit = unit;
        return p;
    }
};
// The mode's background with particles, a vertical scroll view and a right-to-left column.
Page page(QWidget* screen, int spacing_units = 12);

BackendService* backend();  // the configured or unconfigured `Backend`, null when absent
bool configured();

QLabel* text(const Page& page, const QString& text, int size, const QColor& colour, const QString& name,
             bool bold = false);
// A label that keeps its own width, for rows laid side by side (text() lines take the column's).
QLabel* tag(const Page& page, const QString& text, int size, const QColor& colour, const QString& name, bool bold = false);
KitButton* button(const Page& page, const QString& text, const QString& name, bool primary = false);
QLineEdit* field(const Page& page, const QString& placeholder, const QString& name, int max_length = 0);
// A rounded row card; `own` draws it on the accent colour instead of the card colour.
QWidget* card(const Page& page, QVBoxLayout** column, bool own = false);
// A row card named `name` into `list`, its column in *column.
QWidget* row_card(const Page& page, QWidget* list, const QString& name, QVBoxLayout** column, bool own = false);
// An assignment's card in `list`, headed "title  (N بطاقة)" ("واجب" without a title).
QVBoxLayout* assignment_card(const Page& page, QWidget* list, const QVariantMap& row);
inline const QString DEFAULT_TITLE = QStringLiteral("واجب");
// An empty column that lists are built into.
QWidget* list(const Page& page, const QString& name, int spacing_units = 6);

void set_text(QLabel* label, const QString& text, const QColor& colour);
// Animated dots after `base` on the line until its text changes (plain text without `UIFX`).
void loading(QLabel* label, const QString& base);
// Empties a list at once, so the rows counted afterwards are only the new ones.
void clear(QWidget* list);
// Replaces a list's rows by `rows` placeholder rows.
void placeholders(QWidget* list, int rows, double unit);
// A list reply owned by `owner` that reaches `show` only while it answers the newest request
// numbered by `counter` (a member of owner), so an older answer never replaces a newer one.
BackendReply<bool, const QVariantList&> latest(QObject* owner, qint64& counter,
                                               std::function<void(bool, const QVariantList&)> show);
void click();
void go_back();
void change_scene(const QString& path);  // the animated change when `UIFX` exists

// "%d" in a pattern replaced in order by the numbers.
QString fill(QString pattern, std::initializer_list<qint64> numbers);

}  // namespace OnlineKit
