/*
 * Runs the audio manager inside the app fixture, moving time on with frames and seconds and
 * catching vibration in a fake. Effects share a pool of eight players, while music has a single
 * player and remembers the track asked for even when it is switched off. Both switches are kept in
 * a config file. The effects switch also mutes a bus whose state outlives the manager, so the
 * buses are reset around each test.
 */
#include "support/AppFixture.h"
#include "support/FakeVibration.h"

#include "engine/Audio.h"
#include "engine/ConfigFile.h"
#include "engine/Paths.h"
#include "shell/AudioManager.h"

namespace {

class AudioTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        AudioBuses::reset();
    }
    void TearDown() override {
        // The manager goes first, while the buses and the fixture it may still use are in place.
        audio.reset();
        AudioBuses::reset();
        AppFixture::TearDown();
    }
    // Starting is left to each test because the stored switches are read at start, and some tests
    // must write the config file before that.
    GlobalAudioManager& start() {
        audio = std::make_unique<GlobalAudioManager>();
        return *audio;
    }
    QString config_path() const { return data_path(GlobalAudioManager::CONFIG_FILE); }
    std::unique_ptr<GlobalAudioManager> audio;
    FakeVibration vibration;
};

TEST_F(AudioTest, AFreshInstallPlaysEffectsAndNoMusic) {
    auto& a = start();
    EXPECT_TRUE(a.is_sfx_on());
    EXPECT_FALSE(a.is_music_on());
    EXPECT_EQ(a.sfx_dict.size(), 8);
    EXPECT_EQ(a.sfx_players.size(), 8u);
    // Three names, one track loaded once.
    ASSERT_EQ(a.music_dict.size(), 3);
    // Both names must hold the same stream, not two copies; this is what lets a change of name
    // pass without a restart.
    EXPECT_EQ(a.music_dict.value("bgm_menu"), a.music_dict.value("bgm_level"));
    a.play_music("bgm_menu");
    EXPECT_FALSE(a.music_player->is_playing());
}

TEST_F(AudioTest, PackagedSoundsHaveTheirLengthAndBadFilesNone) {
    const auto win = SoundStream::load("audio/sfx/win.ogg");
    ASSERT_TRUE(win);
    EXPECT_NEAR(win->length, 1.1, 0.05);
    EXPECT_FALSE(SoundStream::load("audio/sfx/none.ogg"));
    EXPECT_EQ(SoundStream::ogg_length("RIFF....WAVEfmt "), 0.0);
    // The length 6 is given because the text contains zero bytes, at which a plain C string would
    // end. The data has the right opening letters but is too short to hold a length.
    EXPECT_EQ(SoundStream::ogg_length(QByteArray("OggS\0\0", 6)), 0.0);
}

TEST_F(AudioTest, ANinthEffectCutsTheFirstPlayer) {
    auto& a = start();
    // Eight effects fill the pool, so the next one finds no free player.
    for (int i = 0; i < 8; ++i) a.play_sfx("win");
    for (AudioPlayer* p : a.sfx_players) ASSERT_TRUE(p->is_playing());
    // The frames move the players on, so position 0 below proves a new start and not merely a
    // player that never advanced.
    frames(3);
    a.play_sfx("click");
    EXPECT_EQ(a.sfx_players[0]->stream(), a.sfx_dict.value("click"));
    EXPECT_DOUBLE_EQ(a.sfx_players[0]->position(), 0.0);
    for (int i = 1; i < 8; ++i) EXPECT_EQ(a.sfx_players[i]->stream(), a.sfx_dict.value("win"));
}

TEST_F(AudioTest, AFreePlayerIsTakenInPoolOrder) {
    auto& a = start();
    a.play_sfx("click");
    a.play_sfx("win");
    seconds(0.2);  // the click (0.05 s) is over, the win goes on
    EXPECT_FALSE(a.sfx_players[0]->is_playing());
    // The first player is free again and comes before the unused third one, so it must be taken.
    a.play_sfx("xp_gain");
    EXPECT_EQ(a.sfx_players[0]->stream(), a.sfx_dict.value("xp_gain"));
    EXPECT_EQ(a.sfx_players[1]->stream(), a.sfx_dict.value("win"));
    // An unknown name must not use up a player.
    a.play_sfx("no such effect");
    EXPECT_FALSE(a.sfx_players[2]->is_playing());
}

TEST_F(AudioTest, AnswersVibrateOnlyWithEffectsOn) {
    auto& a = start();
    a.play_sfx("correct");
    a.play_sfx("wrong");
    a.play_sfx("click");
    // Three effects give two vibrations: the click has none.
    ASSERT_EQ(vibration.calls.size(), 2u);
    EXPECT_EQ(vibration.calls[0], std::make_pair(45, 0.4));
    EXPECT_EQ(vibration.calls[1], std::make_pair(120, 0.6));
    a.vibrate_light();
    EXPECT_EQ(vibration.calls.back(), std::make_pair(30, 0.3));

    a.set_sfx_enabled(false);
    // Switching off must also silence what is already playing, not just refuse new effects.
    for (AudioPlayer* p : a.sfx_players) EXPECT_FALSE(p->is_playing());
    EXPECT_TRUE(AudioBuses::is_muted("SFX"));
    EXPECT_FALSE(AudioBuses::is_muted("Music"));
    const size_t before = vibration.calls.size();
    a.play_sfx("correct");
    EXPECT_EQ(vibration.calls.size(), before);
    EXPECT_FALSE(a.sfx_players[0]->is_playing());
    a.set_sfx_enabled(true);
    EXPECT_FALSE(AudioBuses::is_muted("SFX"));
}

TEST_F(AudioTest, MusicSwitchedOnPlaysTheLastTrackAskedForWithAFade) {
    auto& a = start();
    a.play_music("bgm_level");
    EXPECT_FALSE(a.music_player->is_playing());
    a.set_music_enabled(true);
    ASSERT_TRUE(a.music_player->is_playing());
    EXPECT_EQ(a.music_player->stream(), a.music_dict.value("bgm_level"));
    EXPECT_NEAR(a.music_player->volume_db(), -80.0, 1.5);
    seconds(0.5);
    // The fade climbs 68 dB, from −80 to −12, in one second. Halfway it stands at −80 + 34 = −46.
    EXPECT_NEAR(a.music_player->volume_db(), -46.0, 2.0);  // linear in dB
    seconds(0.55);
    EXPECT_DOUBLE_EQ(a.music_player->volume_db(), -12.0);
}

TEST_F(AudioTest, TheSameTrackUnderAnotherNameDoesNotRestart) {
    auto& a = start();
    a.set_music_enabled(true);
    seconds(2.0);
    const double position = a.music_player->position();
    // Both names lead to the stream already playing, so neither the position nor the finished fade
    // may start over.
    a.play_music("bgm_level");
    a.play_music("bgm_menu");
    EXPECT_DOUBLE_EQ(a.music_player->position(), position);
    EXPECT_DOUBLE_EQ(a.music_player->volume_db(), -12.0);
    seconds(20.0);  // the track loops
    EXPECT_TRUE(a.music_player->is_playing());
    a.set_music_enabled(false);
    EXPECT_FALSE(a.music_player->is_playing());
}

TEST_F(AudioTest, TheConfigFileKeepsKeysItDoesNotOwn) {
    // The file exists before the manager starts, with one foreign key in the manager's own section
    // and one in another section. Saving must carry both along.
    ConfigFile file;
    file.set_value("audio", "volume", 0.7);
    file.set_value("video", "quality", QString("high"));
    ASSERT_TRUE(file.save(config_path()));
    auto& a = start();
    a.set_sfx_enabled(false);
    a.toggle_music();

    ConfigFile after;
    ASSERT_TRUE(after.load(config_path()));
    EXPECT_DOUBLE_EQ(after.get_value("audio", "volume").toDouble(), 0.7);
    EXPECT_EQ(after.get_value("video", "quality").toString(), "high");
    EXPECT_EQ(after.get_value("audio", "sfx_enabled"), QVariant(false));
    EXPECT_EQ(after.get_value("audio", "music_enabled"), QVariant(true));

    // The mute is cleared before the second manager starts, so a muted bus afterwards can only
    // come from the stored switch.
    AudioBuses::reset();
    audio.reset();
    auto& again = start();
    EXPECT_FALSE(again.is_sfx_on());
    EXPECT_TRUE(again.is_music_on());
    EXPECT_TRUE(AudioBuses::is_muted("SFX"));  // muted at start from the stored switch
}

TEST_F(AudioTest, AnUnreadableConfigKeepsTheDefaults) {
    QFile bad(config_path());
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // The section's bracket is never closed, so the file cannot be parsed. Starting must still
    // succeed, with effects on and music off.
    bad.write("[audio\nsfx_enabled = ?");
    bad.close();
    auto& a = start();
    EXPECT_TRUE(a.is_sfx_on());
    EXPECT_FALSE(a.is_music_on());
    EXPECT_FALSE(AudioBuses::is_muted("SFX"));
}

}  // namespace
