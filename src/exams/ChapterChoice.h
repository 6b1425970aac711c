#pragma once
#include "look/kit/KitButton.h"

#include <QStringList>

// A plan row's chapter list: a button that shows the chosen chapter and opens the list as a menu
// when pressed. A plan holds up to 60 of them, and a button costs a small part of an option
// button, which builds its item model and popup with it.
class ChapterChoice : public KitButton {
    Q_OBJECT
public:
    ChapterChoice(const QStringList& entries, QWidget* parent = nullptr);

    const QStringList& entries() const { return _entries; }
    int current() const { return _current; }
    QString current_text() const { return _current < 0 ? QString() : _entries[_current]; }
    // Shows title as the choice, added as the last entry when it is not offered; no signal.
    void show_entry(const QString& title);
    // The pupil's pick of entry index, as the menu makes it.
    void choose(int index);
    void open_list();

signals:
    void chosen(const QString& title);

private:
    QStringList _entries;
    int _current = -1;
};
