#pragma once
#include "explainers/ExplainerPlayer.h"

#include <QLineEdit>
#include <QWidget>
#include <optional>

// The classic explainer player held at a play position, with the checkpoint that stops there
// open, or with its comprehension quiz open, its browser open with a search, or in full screen.
namespace ClassicPlayerShot {

inline void show(QWidget* screen, std::optional<double> t, bool quiz, quint32 seed, const std::optional<QString>& search = {},
                 bool fullscreen = false) {
    auto* player = qobject_cast<ExplainerPlayer*>(screen);
    if (!player || !player->play_button()) return;
    player->seed_random(seed);
    if (t) {
        player->_seek(*t);
        const QList<ExplainerPlayer::Checkpoint> checkpoints = ExplainerPlayer::CHECKPOINTS().value(player->topic());
        for (int i = 0; i < checkpoints.size(); ++i)
            if (qFuzzyCompare(1.0 + checkpoints[i].t, 1.0 + *t)) player->_show_checkpoint(checkpoints[i], i);
    }
    if (quiz) player->_on_quiz_pressed();
    if (search && player->browser() && player->search_field()) {
        player->browser()->show();
        player->search_field()->setText(*search);
    }
    if (fullscreen) player->_on_fullscreen();
}

}  // namespace ClassicPlayerShot
