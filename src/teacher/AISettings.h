#pragma once
#include <QString>

// Where the AI teacher's providers are reached: build settings, so a release build chooses its own
// hosts. Tests point every host at one loopback server.
namespace AISettings {

QString gemini_base();      // the generative-language API
QString groq_base();
QString cerebras_base();
QString openrouter_base();
QString site_url();  // the app's web site, sent to OpenRouter

// Every provider's host at url (a loopback server); tests only. Empty restores the build's.
void set_base_url_for_tests(const QString& url);

// True for an https address with a host: provider and proxy addresses carry keys, the app token
// and the learner's id, so nothing goes to an address that would carry them in the clear.
bool is_secure(const QString& url);

}  // namespace AISettings
