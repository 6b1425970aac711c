/*
 * Shows the current title on a button and builds a fresh menu at each press; a pick is only
 * announced through chosen, and the button changes when show_entry is called.
 */
#include "exams/ChapterChoice.h"

#include <QAction>
#include <QMenu>

namespace {
const QString MARK = QStringLiteral("\u00A0▾");  // the mark wraps with the last word
}  // namespace

ChapterChoice::ChapterChoice(const QStringList& entries, QWidget* parent) : KitButton(QString(), parent), _entries(entries) {
    setLayoutDirection(Qt::RightToLeft);
    connect(this, &QPushButton::clicked, this, &ChapterChoice::open_list);
}

void ChapterChoice::show_entry(const QString& title) {
    int at = _entries.indexOf(title);
    if (at < 0) {
        _entries << title;
        at = int(_entries.size()) - 1;
    }
    _current = at;
    setText(title + MARK);
    setAccessibleName(title);
}

void ChapterChoice::choose(int index) {
    if (index < 0 || index >= _entries.size()) return;
    emit chosen(_entries[index]);
}

void ChapterChoice::open_list() {
    auto* menu = new QMenu(this);
    // The button is the menu's parent, so without this every press would leave another closed menu
    // alive.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setLayoutDirection(Qt::RightToLeft);
    menu->setFont(font());
    for (int i = 0; i < _entries.size(); ++i) {
        QAction* entry = menu->addAction(_entries[i]);
        entry->setCheckable(true);
        entry->setChecked(i == _current);
        connect(entry, &QAction::triggered, this, [this, i] { choose(i); });
    }
    // Lines up the right edges: a 200-pixel button with a 260-pixel menu gives x = -60, just under
    // the button.
    menu->popup(mapToGlobal(QPoint(width() - menu->sizeHint().width(), height())));
}
