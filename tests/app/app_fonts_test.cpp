// The start-up font set: fontconfig keeps only the named families, a user's own configuration is
// left alone, and a family that is not installed leaves the full set. Each case runs in a forked
// child, since the set is fontconfig's process-wide configuration.
#include "app/AppFonts.h"
#include "support/AppFixture.h"
#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fontconfig/fontconfig.h>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The families of every font the configuration holds (each font's first family name).
std::set<std::string> families_of(FcConfig* config) {
    std::set<std::string> families;
    FcPattern* all = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* fonts = FcFontList(config, all, objects);
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcChar8* family = nullptr;
        if (FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch)
            families.insert(reinterpret_cast<const char*>(family));
    }
    if (fonts) FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(all);
    return families;
}

std::set<std::string> system_families() {
    FcConfig* full = FcInitLoadConfigAndFonts();
    std::set<std::string> families = families_of(full);
    FcConfigDestroy(full);
    return families;
}

bool installed(const char* family) { return system_families().count(family) > 0; }

}  // namespace

TEST(AppFontsTest, KeepsOnlyTheNamedFamilies) {
    if (std::getenv("FONTCONFIG_FILE") || !installed("Noto Sans Arabic") || !installed("DejaVu Sans"))
        GTEST_SKIP() << "the fonts scripts/setup installs are not all here";
    EXPECT_EXIT(
        {
            const bool used = AppFonts::use_families({"Noto Sans Arabic"}, {"DejaVu Sans", "Qalamiro No Such Sans"});
            const std::set<std::string> kept = families_of(nullptr);
            std::exit(used && kept == std::set<std::string>{"Noto Sans Arabic", "DejaVu Sans"} ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(AppFontsTest, LeavesTheFullSetWhenItCannotApply) {
    struct Case {
        const char* name;
        const char* fontconfig_file;  // set in the child, or null
        const char* drawn;
    } cases[] = {
        {"a user's own configuration", "/etc/fonts/fonts.conf", "Noto Sans Arabic"},
        {"a drawn family not installed", nullptr, "Qalamiro No Such Sans"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(
            {
                if (c.fontconfig_file) setenv("FONTCONFIG_FILE", c.fontconfig_file, 1);
                const bool used = AppFonts::use_families({c.drawn}, {});
                std::exit(!used && families_of(nullptr) == system_families() ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
    }
}

namespace {

// What a configuration makes of a request: the font it matches, with the rendering options Qt
// reads from it, and the order of the fallbacks.
std::string resolved(FcConfig* config, const char* family, double pixel_size, const char* lang) {
    FcPattern* request = FcPatternBuild(nullptr, FC_FAMILY, FcTypeString, family, FC_PIXEL_SIZE, FcTypeDouble,
                                        pixel_size, FC_LANG, FcTypeString, lang, nullptr);
    FcConfigSubstitute(config, request, FcMatchPattern);
    FcDefaultSubstitute(request);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, request, &result);
    std::string out;
    if (match) {
        FcChar8* text = FcNameUnparse(match);
        out += reinterpret_cast<const char*>(text);
        FcStrFree(text);
        FcPatternDestroy(match);
    }
    FcFontSet* sorted = FcFontSort(config, request, FcFalse, nullptr, &result);
    for (int i = 0; sorted && i < sorted->nfont; ++i) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(sorted->fonts[i], FC_FILE, 0, &file) == FcResultMatch)
            out += std::string("\n") + reinterpret_cast<const char*>(file);
    }
    if (sorted) FcFontSetDestroy(sorted);
    FcPatternDestroy(request);
    return out;
}

void expect_same_resolution(FcConfig* own, FcConfig* reference) {
    const char* families[] = {"Noto Sans Arabic", "DejaVu Sans", "Noto Color Emoji", "Noto Sans Symbols",
                              "Noto Sans Symbols2", "Noto Sans", "Noto Sans Math", "Noto Sans Tifinagh", "sans-serif", "serif",
                              "monospace", "Sans Serif", "Arial"};
    const double sizes[] = {6, 9, 13.5, 44};
    const char* langs[] = {"ar", "en", "fr", "und-zmth", "und-zsye", "zgh", "el", "ru"};
    for (const char* family : families)
        for (double size : sizes)
            for (const char* lang : langs) {
                SCOPED_TRACE(std::string(family) + " " + std::to_string(size) + " " + lang);
                EXPECT_EQ(resolved(own, family, size, lang), resolved(reference, family, size, lang));
            }
}

}  // namespace

// The rules the app loads itself resolve every kind of request it makes exactly as fontconfig's
// own loading does: same font, same rendering options, same fallbacks.
TEST(AppFontsTest, LoadsTheSameRulesAsFontconfig) {
    if (std::getenv("FONTCONFIG_FILE") || std::getenv("FONTCONFIG_PATH"))
        GTEST_SKIP() << "a configuration of the user's own";
    FcConfig* own = AppFonts::load_system_rules(false);
    FcConfig* reference = FcInitLoadConfig();
    ASSERT_TRUE(own && reference);
    ASSERT_TRUE(FcConfigBuildFonts(own) && FcConfigBuildFonts(reference));
    expect_same_resolution(own, reference);
    FcConfigDestroy(own);
    FcConfigDestroy(reference);
}

// Among the families the app keeps, leaving out the rule files that name only other families
// changes nothing either.
TEST(AppFontsTest, TheKeptFamiliesResolveAlikeWithoutTheForeignRules) {
    if (std::getenv("FONTCONFIG_FILE") || std::getenv("FONTCONFIG_PATH") || !installed("Noto Sans Arabic") ||
        !installed("DejaVu Sans") || !installed("Noto Color Emoji") || !installed("Noto Sans Symbols") ||
        !installed("Noto Sans Symbols2"))
        GTEST_SKIP() << "the fonts scripts/setup installs are not all here";
    const std::initializer_list<const char*> drawn = {"Noto Sans Arabic", "DejaVu Sans", "Noto Color Emoji",
                                                      "Noto Sans Symbols", "Noto Sans Symbols2"};
    const std::initializer_list<const char*> coverage = {"Noto Sans", "Noto Sans Math", "Noto Sans Tifinagh"};
    FcConfig* own = AppFonts::load_system_rules(true);
    FcConfig* reference = FcInitLoadConfig();
    ASSERT_TRUE(own && reference);
    ASSERT_TRUE(AppFonts::keep_families(own, drawn, coverage) && AppFonts::keep_families(reference, drawn, coverage));
    expect_same_resolution(own, reference);
    FcConfigDestroy(own);
    FcConfigDestroy(reference);
}

// A configuration that cannot be read gives nothing, so the system's own start applies.
TEST(AppFontsTest, NoRulesFromAnUnreadableConfiguration) {
    EXPECT_EXIT(
        {
            setenv("FONTCONFIG_FILE", "/nonexistent/qalamiro-fonts.conf", 1);
            std::exit(AppFonts::load_system_rules(false) == nullptr && AppFonts::load_system_rules(true) == nullptr ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

namespace {

// A rule file that puts family `mark` in front of every request.
std::string marking(const char* mark) {
    return std::string("<?xml version=\"1.0\"?><!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\"><fontconfig>"
                       "<match target=\"pattern\"><edit name=\"family\" mode=\"prepend\"><string>") +
           mark + "</string></edit></match></fontconfig>";
}

void write(const std::string& path, const std::string& text) {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

// The families the rules of config put before "Probe", first applied first.
std::string marks(FcConfig* config) {
    FcPattern* request = FcPatternBuild(nullptr, FC_FAMILY, FcTypeString, "Probe", nullptr);
    FcConfigSubstitute(config, request, FcMatchPattern);
    std::string out;
    FcChar8* family = nullptr;
    for (int i = 0; FcPatternGetString(request, FC_FAMILY, i, &family) == FcResultMatch; ++i) {
        const std::string f = reinterpret_cast<const char*>(family);
        if (f == "Probe") break;
        out = f + (out.empty() ? "" : " ") + out;
    }
    FcPatternDestroy(request);
    return out;
}

}  // namespace

// The rule folder is taken as fontconfig takes it (files named [0-9]*.conf, by name), less the
// foreign files; a main file laid out otherwise is read whole.
TEST(AppFontsTest, LeavesOutOnlyTheForeignFilesOfAStandardRuleFolder) {
    struct Case {
        const char* name;
        const char* extra;  // more of the main file, after the folder's include
        const char* with_foreign;
        const char* without;
    } cases[] = {
        {"the standard layout", "", "A F B", "A B"},
        {"another include as well", "<include ignore_missing=\"yes\">/nonexistent.conf</include>", "A F B", "A F B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char folder[] = "/tmp/qalamiro-fonts-XXXXXX";
        ASSERT_TRUE(mkdtemp(folder));
        const std::string root = folder;
        ASSERT_EQ(mkdir((root + "/conf.d").c_str(), 0700), 0);
        write(root + "/fonts.conf",
              std::string("<?xml version=\"1.0\"?><!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\"><fontconfig>"
                          "<include ignore_missing=\"yes\">conf.d</include>") +
                  c.extra + "<cachedir>" + root + "/cache</cachedir></fontconfig>");
        write(root + "/conf.d/10-first.conf", marking("A"));
        write(root + "/conf.d/30-metric-aliases.conf", marking("F"));
        write(root + "/conf.d/60-last.conf", marking("B"));
        write(root + "/conf.d/README.conf", marking("N"));  // not a rule file to fontconfig
        EXPECT_EXIT(
            {
                setenv("FONTCONFIG_PATH", root.c_str(), 1);  // its fonts.conf and conf.d are found there
                FcConfig* full = AppFonts::load_system_rules(false);
                FcConfig* trimmed = AppFonts::load_system_rules(true);
                const bool ok = full && trimmed && marks(full) == c.with_foreign && marks(trimmed) == c.without;
                std::exit(ok ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
        for (const char* f : {"/conf.d/10-first.conf", "/conf.d/30-metric-aliases.conf", "/conf.d/60-last.conf",
                              "/conf.d/README.conf", "/fonts.conf"})
            std::remove((root + f).c_str());
        rmdir((root + "/conf.d").c_str());
        rmdir(folder);
    }
}

namespace {

// Every character of the app's own texts: the sources' literals and the packaged files.
std::set<char32_t> app_characters() {
    std::set<char32_t> chars;
    struct Sources : AppFixture {
        using AppFixture::source_path;
    };
    for (const char* folder : {"src", "data"}) {
        QDirIterator it(Sources::source_path(QString::fromLatin1(folder)), {QStringLiteral("*.cpp"), QStringLiteral("*.h"),
                        QStringLiteral("*.json")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (!file.open(QIODevice::ReadOnly)) continue;
            for (const char32_t c : QString::fromUtf8(file.readAll()).toUcs4())
                if (c > 0x7F && c != 0xFFFD) chars.insert(c);
        }
    }
    return chars;
}

// The characters some font of config can draw.
std::set<char32_t> drawable(FcConfig* config, const std::set<char32_t>& wanted) {
    FcPattern* all = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_CHARSET, nullptr);
    FcFontSet* fonts = FcFontList(config, all, objects);
    std::set<char32_t> out;
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcCharSet* charset = nullptr;
        if (FcPatternGetCharSet(fonts->fonts[i], FC_CHARSET, 0, &charset) != FcResultMatch) continue;
        for (const char32_t c : wanted)
            if (FcCharSetHasChar(charset, c)) out.insert(c);
    }
    if (fonts) FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(all);
    return out;
}

}  // namespace

// The start-up set draws every character of the app's texts that the installed fonts can draw: a
// symbol only a left-out family has would show as a box.
TEST(AppFontsTest, TheStartUpSetDrawsEveryCharacterOfTheAppsTexts) {
    if (std::getenv("FONTCONFIG_FILE") || std::getenv("FONTCONFIG_PATH")) GTEST_SKIP() << "a configuration of the user's own";
    const std::set<char32_t> chars = app_characters();
    ASSERT_TRUE(chars.count(U'\u0645')) << "the app's texts were not found";
    FcConfig* full = FcInitLoadConfigAndFonts();
    const std::set<char32_t> installed_draw = drawable(full, chars);
    FcConfigDestroy(full);
    EXPECT_EXIT(
        {
            if (!AppFonts::use_drawn_families()) std::exit(0);  // the full set: nothing left out
            const std::set<char32_t> kept = drawable(nullptr, installed_draw);
            std::string lost;
            for (const char32_t c : installed_draw)
                if (!kept.count(c)) lost += QString::number(uint(c), 16).toStdString() + " ";
            if (!lost.empty()) std::fprintf(stderr, "boxes for U+ %s\n", lost.c_str());
            std::exit(lost.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
