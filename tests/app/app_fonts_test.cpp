// The start-up font set: fontconfig keeps only the named families, a user's own configuration is
// left alone, and a family that is not installed leaves the full set. Each case runs in a forked
// child, since the set is fontconfig's process-wide configuration.
#include "app/AppFonts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fontconfig/fontconfig.h>
#include <set>
#include <string>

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
