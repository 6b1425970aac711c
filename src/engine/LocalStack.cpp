/*
 * Finds, checks and caches the settings of a backend on this machine. The first settings() call
 * reads the file through load(), which returns either a complete set with loopback addresses or
 * nothing, and the outcome stays in one static State. set_file_for_tests() replaces that State, so
 * the next settings() call reads again.
 */
#include "engine/LocalStack.h"

#include "engine/JsonFile.h"

#include <QFile>
#include <QStandardPaths>

#include <optional>

namespace LocalStack {

namespace {
constexpr qint64 MAX_BYTES = 64 * 1024;

struct State {
    bool read = false;
    std::optional<QString> file;  // unset: the default file
    std::optional<Settings> settings;
};
State& state() {
    static State s;
    return s;
}

QString text(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()).trimmed() : QString();
}

std::optional<Settings> load(const QString& path) {
    if (path.isEmpty() || !QFile::exists(path)) return std::nullopt;
    nlohmann::json doc;
    QFile file(path);
    // The size is tested before readAll(), so a file over 65536 bytes is never read into memory.
    if (!file.open(QIODevice::ReadOnly) || file.size() > MAX_BYTES || !JsonFile::parse(file.readAll(), doc) ||
        !doc.is_object()) {
        qWarning("local backend settings %s unreadable; using the packaged ones", qPrintable(path));
        return std::nullopt;
    }
    Settings s;
    s.url = text(doc, "url");
    while (s.url.endsWith(QLatin1Char('/'))) s.url.chop(1);
    s.anon_key = text(doc, "anon_key");
    // A missing or non-object "google" leaves its fields empty, and the check below then refuses
    // the whole file.
    const nlohmann::json google = doc.value("google", nlohmann::json::object());
    if (google.is_object()) {
        s.web_client_id = text(google, "web_client_id");
        // StrictMode makes a malformed address invalid instead of repairing it, so is_loopback
        // refuses it.
        s.authorize = QUrl(text(google, "authorize"), QUrl::StrictMode);
        s.token = QUrl(text(google, "token"), QUrl::StrictMode);
    }
    if (s.anon_key.isEmpty() || !is_loopback(QUrl(s.url, QUrl::StrictMode)) || s.web_client_id.isEmpty() ||
        !is_loopback(s.authorize) || !is_loopback(s.token)) {
        qWarning("local backend settings %s ignored: every address must be on this machine (loopback)",
                 qPrintable(path));
        return std::nullopt;
    }
    return s;
}
}  // namespace

bool is_loopback(const QUrl& url) {
    // An empty QUrl is not valid, so an address missing from the file fails here too.
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")) ||
        !url.userInfo().isEmpty())
        return false;
    // By text: the app's core does not link the network library.
    const QString host = url.host();
    if (host == QLatin1String("localhost") || host == QLatin1String("::1")) return true;
    // Any 127.x.x.x address passes, such as 127.0.0.2. 127.0.0.1.example.com splits into six parts
    // and is refused, so a host name cannot pass by its beginning.
    const QStringList parts = host.split(QLatin1Char('.'));
    if (parts.size() != 4 || parts[0] != QLatin1String("127")) return false;
    for (const QString& part : parts) {
        bool ok = false;
        const int n = part.toInt(&ok);
        if (!ok || n < 0 || n > 255 || part.isEmpty() || part.size() > 3) return false;
    }
    return true;
}

QString default_file() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/qalamiro/local_backend.json");
}

const Settings* settings() {
    State& s = state();
    if (!s.read) {
        // Set before loading, so a missing or refused file is remembered as well and not tried
        // again. The pointer returned leads into the static State and holds until
        // set_file_for_tests() replaces it.
        s.read = true;
        s.settings = load(s.file.value_or(default_file()));
    }
    return s.settings ? &*s.settings : nullptr;
}

void set_file_for_tests(const QString& path) {
    state() = State{};
    state().file = path;
}

}  // namespace LocalStack
