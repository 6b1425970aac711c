#include "app/AppFonts.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fontconfig/fontconfig.h>
#include <string>
#include <vector>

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
    "Noto Sans Symbols",  // ⛶ and a few more that Symbols2 lacks
    "Noto Sans Symbols2",
};

// Kept when installed, for what pupils and teachers type rather than what the app ships: the
// platform's default sans serif, maths letters and Tifinagh.
const std::initializer_list<const char*> COVERAGE_FAMILIES = {
    "Noto Sans",
    "Noto Sans Math",
    "Noto Sans Tifinagh",
};

// Rule files of the standard set that only name families the app never draws with: metric
// aliases of other vendors' fonts, DejaVu's serif, monospace and LGC variants, Persian fonts,
// Unifont. Among the families kept they change no match, and reading them and running them on
// every font request was about a tenth of the start-up.
const std::initializer_list<const char*> FOREIGN_RULES = {
    "20-unhint-small-dejavu-lgc-sans-mono.conf",
    "20-unhint-small-dejavu-lgc-sans.conf",
    "20-unhint-small-dejavu-lgc-serif.conf",
    "20-unhint-small-dejavu-sans-mono.conf",
    "20-unhint-small-dejavu-serif.conf",
    "20-unhint-small-vera.conf",
    "30-metric-aliases.conf",
    "48-spacing.conf",
    "57-dejavu-sans-mono.conf",
    "57-dejavu-serif.conf",
    "58-dejavu-lgc-sans-mono.conf",
    "58-dejavu-lgc-sans.conf",
    "58-dejavu-lgc-serif.conf",
    "65-fonts-persian.conf",
    "69-unifont.conf",
    "80-delicious.conf",
};

const char RULES_FOLDER[] = "<include ignore_missing=\"yes\">conf.d</include>";

bool foreign(const std::string& name) {
    return std::any_of(FOREIGN_RULES.begin(), FOREIGN_RULES.end(), [&](const char* f) { return name == f; });
}

std::string read_file(const std::string& path) {
    std::string text;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[8192];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
        std::fclose(f);
    }
    return text;
}

// The system's main file with its rule folder included file by file, as fontconfig takes a folder
// (files named [0-9]*.conf, by name) and without the foreign ones. Empty where the main file is
// not laid out the standard way (another include, a folder named otherwise), so it is read whole.
std::string main_file_without_foreign_rules(FcConfig* config) {
    FcChar8* main_path = FcConfigGetFilename(config, nullptr);  // null would set up the default one
    if (!main_path) return {};
    const std::string main = reinterpret_cast<const char*>(main_path);
    FcStrFree(main_path);
    std::string text = read_file(main);
    const size_t at = text.find(RULES_FOLDER);
    if (at == std::string::npos || text.find("<include") != at || text.find("<include", at + 1) != std::string::npos)
        return {};
    // Found as fontconfig finds a relative include: on its search path, not beside the main file.
    FcChar8* folder_path = FcConfigGetFilename(config, reinterpret_cast<const FcChar8*>("conf.d"));
    if (!folder_path) return {};
    const std::string folder = reinterpret_cast<const char*>(folder_path);
    FcStrFree(folder_path);
    std::vector<std::string> files;
    if (DIR* dir = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name.size() > 5 && name[0] >= '0' && name[0] <= '9' && name.compare(name.size() - 5, 5, ".conf") == 0)
                files.push_back(name);
        }
        closedir(dir);
    } else {
        return {};
    }
    std::sort(files.begin(), files.end());
    std::string includes;
    for (const std::string& name : files) {
        if (name.find_first_of("<>&\"'") != std::string::npos) return {};
        if (!foreign(name)) includes += "<include ignore_missing=\"yes\">" + folder + '/' + name + "</include>";
    }
    return text.replace(at, std::strlen(RULES_FOLDER), includes);
}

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

FcConfig* load_system_rules(bool leave_out_foreign) {
    FcConfig* config = FcConfigCreate();
    if (!config) return nullptr;
    const std::string trimmed = leave_out_foreign ? main_file_without_foreign_rules(config) : std::string();
    bool ok = trimmed.empty() ? FcConfigParseAndLoad(config, nullptr, FcTrue)
                              : FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(trimmed.c_str()), FcTrue);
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
    FcConfig* config = load_system_rules(true);
    if (!config) return false;
    bool ready = keep_families(config, drawn, coverage) && FcConfigSetCurrent(config);
    FcConfigDestroy(config);  // the current configuration keeps its own reference
    return ready;
}

bool keep_families(FcConfig* config, std::initializer_list<const char*> drawn, std::initializer_list<const char*> coverage) {
    std::string xml = "<?xml version=\"1.0\"?><!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">"
                      "<fontconfig><selectfont><acceptfont>";
    for (const char* family : drawn) xml += accepted(family);
    for (const char* family : coverage) xml += accepted(family);
    xml += "</acceptfont><rejectfont><pattern/></rejectfont></selectfont></fontconfig>";
    bool ready = FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(xml.c_str()), FcFalse) &&
                 FcConfigBuildFonts(config);
    for (const char* family : drawn) ready = ready && has_family(config, family);
    return ready;
}

}  // namespace AppFonts
