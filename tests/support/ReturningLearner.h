#pragma once
#include <QString>

// The files of a learner who has used the app on this device before: a profile with progress, a
// Google account with its backend session sealed, a Facebook account sealed, and the AI key sealed
// in its settings. Written into the data folder Paths names, with the device's id as it is now.
namespace ReturningLearner {

// How the sealed files are sealed: as this build seals them, or as earlier builds did (a PBKDF2
// run for each file).
enum class Sealing { Current, Older };

inline const QString GOOGLE_ACCOUNT = QStringLiteral("google-sub-amina");
inline const QString FACEBOOK_ACCOUNT = QStringLiteral("fb-1234");
inline const QString AI_KEY = QStringLiteral("kept-ai-key");
inline const QString CLOUD_USER = QStringLiteral("0f0f0f0f-1111-4000-8000-000000000001");

// The path of the sealed backend session for the packaged backend address.
QString session_path();
QString facebook_path();

void write(Sealing sealing);

}  // namespace ReturningLearner
