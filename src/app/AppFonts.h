#pragma once

#include <initializer_list>

struct _FcConfig;

// Start-up: fontconfig matches every font request against every installed font. Before the
// QGuiApplication exists, the app gives fontconfig the system's own configuration with only the
// installed families it draws with, so each match runs over a few fonts instead of hundreds.
// Every character the app shows resolves to the same font as with the full set, so nothing
// drawn changes. A user's own FONTCONFIG_FILE or FONTCONFIG_PATH is left alone, and when any of
// the families is not installed the full system set is used as before.
namespace AppFonts {

// Returns whether the smaller set is in use.
bool use_drawn_families();

// The same with other lists: every family of `drawn` must be installed, those of `coverage` are
// kept when they are.
bool use_families(std::initializer_list<const char*> drawn, std::initializer_list<const char*> coverage);

// The system configuration (rules, hinting, aliases) as fontconfig's own start reads it, fonts not
// yet scanned, without the pass fontconfig also makes over every available but unused file only to
// describe it (about a tenth of the app's start-up). With leave_out_foreign, the standard rule files
// that only name families the app never draws with are left out (where the system's main file
// includes its rule folder the standard way). Null when the files cannot be read or name no cache
// folder, the cases where fontconfig would put in its defaults.
_FcConfig* load_system_rules(bool leave_out_foreign);

// Keeps only the installed fonts of the given families in config and scans them; false when a
// family of `drawn` is not installed.
bool keep_families(_FcConfig* config, std::initializer_list<const char*> drawn,
                   std::initializer_list<const char*> coverage);

}  // namespace AppFonts
