// Damaged and hostile learner files, each put in place before the app starts as a pupil starts it:
// the app reaches the login screen, what the file held is kept aside byte for byte before anything
// is saved over it, and no number read from it wraps or runs away.
#include "support/AppFixture.h"

#include "app/Startup.h"
#include "engine/Files.h"
#include "engine/Numbers.h"
#include "engine/Paths.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "learner/progress/AchievementManager.h"
#include "learner/progress/GamificationManager.h"
#include "learner/progress/PlayerProfileManager.h"
#include "learner/reminders/ReminderScheduler.h"
#include "learner/review/SpacedRepetition.h"
#include "look/Palette.h"
#include "shell/AudioManager.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <nlohmann/json.hpp>

namespace {

QByteArray nested(int levels) { return QByteArray(levels, '[') + QByteArray(levels, ']'); }
const QByteArray DEEP = nested(100'000);
const QByteArray FIFTY_MB(50 * 1024 * 1024, 'x');

// A learner file and how the app uses it once started.
struct Store {
    const char* name;
    QString file;
    QByteArray head, tail;  // a valid document is head + members + tail
    const char* number;     // a known whole-number key
    const char* object;     // a known key of a list or object
    bool negative_is_damage;
    std::function<void()> change;  // something that saves the store
    std::function<qint64()> value;  // the number as the app now holds it
};

template <class T>
T* service(const char* name) {
    return Services::get<T>(QString::fromLatin1(name));
}

const std::vector<Store>& json_stores() {
    static const std::vector<Store> stores = {
        {"profile", PlayerProfileManager::SAVE_FILE, R"({"student_name": "سارة", )", "}", "xp", "unlocked_chapters", true,
         [] { service<PlayerProfileManager>("Profile")->add_xp(5); },
         [] { return service<PlayerProfileManager>("Profile")->student_xp(); }},
        {"gamification", GamificationManager::SAVE_FILE, R"({"week": "", )", "}", "study_streak", "skill_points", true,
         [] { service<GamificationManager>("Gamification")->record_event("exercise_completed", "M1"); },
         [] { return service<GamificationManager>("Gamification")->study_streak(); }},
        {"badges", AchievementManager::SAVE_FILE, R"({"daily_done": 1, )", "}", "total_correct", "correct_by_module", true,
         [] { service<AchievementManager>("Achievements")->note_daily_challenge(); },
         [] { return service<AchievementManager>("Achievements")->counter("total_correct"); }},
        {"review records", SpacedRepetitionManager::SAVE_PATH, R"({"c1": {"ease": 2.5, )", "}}", "seen", "error_types",
         true, [] { service<SpacedRepetitionManager>("SRS")->record_result("c2", true); },
         [] {
             const auto record = service<SpacedRepetitionManager>("SRS")->get_record("c1");
             return record.contains("seen") && record["seen"].is_number() ? Numbers::whole(record["seen"], {-1, Numbers::MAX_COUNT})
                                                                           : 0;
         }},
        // The reminder's hour is clamped into 0 to 23 by its own rule, so -5 is an hour, not damage.
        {"reminder", ReminderScheduler::SAVE_PATH, R"({"enabled": true, )", "}", "hour", "last_fired_day", false,
         [] { service<ReminderScheduler>("Reminders")->set_time(7, 5); },
         [] { return qint64(service<ReminderScheduler>("Reminders")->hour()); }},
    };
    return stores;
}

struct Row {
    const char* name;
    QByteArray text;
    bool kept;
};

std::vector<Row> rows_for(const Store& s) {
    const QByteArray number = QByteArray("\"") + s.number + "\": ";
    const QByteArray object = QByteArray("\"") + s.object + "\": ";
    const auto doc = [&s](const QByteArray& members) { return s.head + members + s.tail; };
    const QByteArray whole = doc(number + "5");
    return {
        {"truncated", whole.left(whole.size() / 2), true},
        {"wrong root type", "[" + whole + "]", true},
        {"NaN", doc(number + "NaN"), true},
        {"1e300", doc(number + "1e300"), true},
        {"-5", doc(number + "-5"), s.negative_is_damage},
        {"past 64 bits", doc(number + "9223372036854775808"), true},
        {"far past 64 bits", doc(number + "-1e19"), true},
        {"nested at the top", DEEP, true},
        {"nested in a field", doc(object + DEEP), true},
        {"nested under an unknown key", doc(number + "5, \"zz_unknown\": " + DEEP), true},
        {"50 MB", doc(number + "5, \"zz_pad\": \"" + FIFTY_MB + "\""), true},
    };
}

class DamagedFilesTest : public AppFixture {
protected:
    void put(const QString& file, const QByteArray& text) {
        QDir(_data->path()).removeRecursively();
        QDir().mkpath(_data->path());
        ASSERT_TRUE(Files::atomic_write(Paths::user_file(file), text));
    }
    QStringList kept(const QString& file) const {
        return QDir(data_path(".")).entryList({file + ".unreadable-*"}, QDir::Files);
    }
    QByteArray read(const QString& name) const {
        QFile f(data_path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Starts the app as a pupil does, checks that it reaches the login screen, acts, and stops it.
    void start_app(const std::function<void()>& act) {
        Startup::App app;
        app.open_intro();
        frames(8);
        EXPECT_EQ(ScreenRegistry::path_of(app.stage()->current_screen()), "ui/LoginScreen");
        act();
    }
    // The kept copy holds the file as it was, and what was saved in its place starts cleanly.
    void expect_kept(const QString& file, const QByteArray& text, bool expected) {
        const QStringList aside = kept(file);
        if (!expected) {
            EXPECT_TRUE(aside.isEmpty()) << aside.join(", ").toStdString();
            return;
        }
        ASSERT_EQ(aside.size(), 1);
        EXPECT_TRUE(read(aside.first()) == text);
        start_app([] {});
        EXPECT_EQ(kept(file).size(), 1);
    }
};

class JsonStoreTest : public DamagedFilesTest, public ::testing::WithParamInterface<Store> {};

TEST_P(JsonStoreTest, ADamagedFileIsKeptAsideAndTheAppStarts) {
    const Store& s = GetParam();
    for (const Row& row : rows_for(s)) {
        SCOPED_TRACE(row.name);
        put(s.file, row.text);
        start_app([&s] {
            s.change();
            const qint64 value = s.value();
            EXPECT_GE(value, 0);
            EXPECT_LE(value, Numbers::MAX_COUNT);
        });
        expect_kept(s.file, row.text, row.kept);
    }
}

INSTANTIATE_TEST_SUITE_P(Stores, JsonStoreTest, ::testing::ValuesIn(json_stores()),
                         [](const auto& info) {
                             QString name = QString::fromLatin1(info.param.name);
                             return name.replace(' ', '_').toStdString();
                         });

// The look and sound settings are INI-style files: damage is a line that is no setting.
struct Settings {
    const char* name;
    QString file;
    QString section, key;
    std::function<void()> change;
    std::function<bool()> value;  // the switch as the app now holds it
};

const std::vector<Settings>& settings_files() {
    static const std::vector<Settings> files = {
        {"look", Palette::PREFS_FILE, "ui", "light_mode",
         [] { service<Palette>("Palette")->set_light(!service<Palette>("Palette")->is_light()); },
         [] { return service<Palette>("Palette")->is_light(); }},
        {"sound", GlobalAudioManager::CONFIG_FILE, "audio", "sfx_enabled",
         [] { service<GlobalAudioManager>("Audio")->set_music_enabled(true); },
         [] { return service<GlobalAudioManager>("Audio")->is_sfx_on(); }},
    };
    return files;
}

class SettingsFileTest : public DamagedFilesTest, public ::testing::WithParamInterface<Settings> {};

TEST_P(SettingsFileTest, ABadLineKeepsTheFileAsideAndTheRestOfIt) {
    const Settings& s = GetParam();
    const QByteArray setting = QStringLiteral("[%1]\n%2=false\n").arg(s.section, s.key).toUtf8();
    const QByteArray other = "[other]\nkept=\"yes\"\n";
    const struct {
        const char* name;
        QByteArray text;
        bool kept, read_false;  // whether the file is set aside; whether the stored false is read
    } rows[] = {
        {"well formed", setting + other, false, true},
        {"a line that is no setting", setting + "this is not a setting\n" + other, true, true},
        {"a header cut short", "[" + s.section.toUtf8() + "\n" + s.key.toUtf8() + "=false\n" + other, true, false},
        {"not UTF-8", setting + "name=\"\xff\xfe\"\n" + other, true, true},
        {"infinite and NaN values", setting + "scale=inf\nratio=nan\n" + other, false, true},
        {"50 MB", setting + other + "pad=\"" + FIFTY_MB + "\"\n", true, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        put(s.file, row.text);
        start_app([&] {
            EXPECT_EQ(s.value(), !row.read_false);
            s.change();
        });
        // The keys that could be read were saved back, the foreign ones included.
        if (row.read_false) EXPECT_TRUE(read(s.file).contains("kept=\"yes\"")) << read(s.file).toStdString();
        expect_kept(s.file, row.text, row.kept);
    }
}

INSTANTIATE_TEST_SUITE_P(Settings, SettingsFileTest, ::testing::ValuesIn(settings_files()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
