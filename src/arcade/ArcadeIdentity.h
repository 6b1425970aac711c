#pragma once
#include <QString>
#include <QStringList>
#include <QVariantMap>

// Who an arcade game is, as its settings table gives it: an id given before the screen opened
// stays; year, streams, base XP, chapter, title, instruction line and the module its answers
// count for are the game's own.
template <class Game>
void apply_arcade_identity(Game& game, const char* game_id, const char* chapter_id, const char* game_title,
                           const char* module_title, const char* intro_text, int base_xp,
                           const char* academic_year = "1AS", const char* stream_tag = "1as") {
    if (game.game_id.isEmpty()) game.game_id = QString::fromUtf8(game_id);
    game.chapter_id = QString::fromUtf8(chapter_id);
    game.academic_year = QString::fromUtf8(academic_year);
    game.stream_tags = {QString::fromUtf8(stream_tag), QStringLiteral("mathematics")};
    game.base_xp = base_xp;
    game.game_title = QString::fromUtf8(game_title);
    game.ach_info = {{QStringLiteral("module_title"), QString::fromUtf8(module_title)}};
    game.intro_text = QString::fromUtf8(intro_text);
}
