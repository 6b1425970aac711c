#pragma once
#include <QString>
#include <QStringList>

// The system share sheet, as a native plugin registered in Plugins under one of our names. It
// offers an image share, share_image(path, text, package) with "" for the system chooser, and a
// plain share, share(text, path); both return at once. Desktop builds register none.
namespace SharePlugin {
// Tried in this order; the first that is registered and offers either operation answers.
QStringList names();
// Hands the picture and its text to the share sheet. False when no plugin answered.
bool share(const QString& absolute_path, const QString& text, const QString& package);
}  // namespace SharePlugin
