#include "app/AppFonts.h"

#include <cstdlib>
#include <fontconfig/fontconfig.h>
#include <string>

namespace AppFonts {
namespace {

// The installed families the app's texts are drawn with: its Arabic and maths families (Qt
// takes the installed files of the same names over the packaged copies), the colour emoji and
// the symbols the login's lock note names. With the fonts scripts/setup installs, no other font is
// picked for any character the app's own texts hold, so a match among these is the match among all.
const std::initializer_list<const char*> DRAWN_FAMILIES = {
    "Noto Sans Arabic",
    "DejaVu Sans",
    "Noto Color Emoji",
    "Noto Sans Symbols2",
};

// Kept when installed, for what pupils and teachers type rather than what the app ships: the
// platform's default sans serif, maths letters and Tifinagh.
const std::initializer_list<const char*> COVERAGE_FAMILIES = {
    "Noto Sans",
    "Noto Sans Math",
    "Noto Sans Tifinagh",
};

std::string accepted(const char* family) {
    return std::string("<pattern><patelt name=\"family\"><string>") + family + "</string></patelt></pattern>";
}

bool has_family(FcConfig* config, const char* family) {
    FcPattern* pattern = FcPatternBuild(nullptr, FC_FAMILY, FcTypeString, family, nullptr);
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* fonts = pattern && objects ? FcFontList(config, pattern, objects) : nullptr;
    const bool found = fonts && fonts->nfont > 0;
    if (fonts) FcFontSetDestroy(fonts);
    if (objects) FcObjectSetDestroy(objects);
    if (pattern) FcPatternDestroy(pattern);
    return found;
}

}  // namespace

FcConfig* load_system_rules() {
    FcConfig* config = FcConfigCreate();
    if (!config) return nullptr;
    bool ok = FcConfigParseAndLoad(config, nullptr, FcTrue);
    if (ok) {
        FcStrList* caches = FcConfigGetCacheDirs(config);
        ok = caches && FcStrListNext(caches);
        if (caches) FcStrListDone(caches);
    }
    if (!ok) {
        FcConfigDestroy(config);
        return nullptr;
    }
    return config;
}

bool use_drawn_families() { return use_families(DRAWN_FAMILIES, COVERAGE_FAMILIES); }

bool use_families(std::initializer_list<const char*> drawn, std::initializer_list<const char*> coverage) {
    if (std::getenv("FONTCONFIG_FILE") || std::getenv("FONTCONFIG_PATH")) return false;
    FcConfig* config = load_system_rules();
    if (!config) return false;
    std::string xml = "<?xml version=\"1.0\"?><!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">"
                      "<fontconfig><selectfont><acceptfont>";
    for (const char* family : drawn) xml += accepted(family);
    for (const char* family : coverage) xml += accepted(family);
    xml += "</acceptfont><rejectfont><pattern/></rejectfont></selectfont></fontconfig>";
    bool ready = FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(xml.c_str()), FcFalse) &&
                 FcConfigBuildFonts(config);
    for (const char* family : drawn) ready = ready && has_family(config, family);
    if (ready) ready = FcConfigSetCurrent(config);
    FcConfigDestroy(config);  // the current configuration keeps its own reference
    return ready;
}

}  // namespace AppFonts
