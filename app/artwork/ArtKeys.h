#pragma once

#include <QString>

#include <cstdint>

// The keys that name a game or a console for artwork, built the same way on every page, and the file names made
// from them. A key's case and form are never changed after it is built.
namespace tolvane::app::artwork {

QString steamArtKey(std::uint32_t appId);
// "local:" and the target path with "." and ".." components and a trailing slash removed, then lower-cased (the
// full Unicode mapping, independent of the locale). Play time and saved sessions of local games use it too.
QString localArtKey(const QString& targetPath);
QString consoleArtKey(const QString& systemID);
QString webArtKey(const QString& gameID);

// The first `bytes` bytes of the SHA-256 digest of the text's UTF-8 bytes, as lower-case hexadecimal digits.
QString digestName(const QString& text, int bytes);

// "<32 hexadecimal digits>.png": the custom cover file of an art key.
QString customArtworkFileName(const QString& artKey);
// "<24 hexadecimal digits>.png": the saved cover of a local game, named by its lower-cased target path as given.
QString coverCacheFileName(const QString& targetPath);

}  // namespace tolvane::app::artwork
