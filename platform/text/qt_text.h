// 1252 texts to and from Qt's strings. Only the platform layer includes this.
#pragma once
#include <QFile>
#include <QString>
#include <string>
#include <string_view>

#include "platform/text/text.h"

namespace text {

// The text as it is shown: a name's escapes as the characters they stand for.
inline QString ToQ(std::string_view cp1252) {
  std::u16string u = ToUtf16(cp1252);
  return QString(reinterpret_cast<const QChar*>(u.data()), static_cast<qsizetype>(u.size()));
}

inline std::string FromQ(const QString& s, char fallback = '?') {
  return FromUtf16(std::u16string_view(reinterpret_cast<const char16_t*>(s.utf16()),
                                       static_cast<size_t>(s.size())),
                   fallback);
}

// As FromQ; each character 1252 cannot hold also goes into `lost`, once.
inline std::string FromQ(const QString& s, std::u16string& lost) {
  return FromUtf16(std::u16string_view(reinterpret_cast<const char16_t*>(s.utf16()),
                                       static_cast<size_t>(s.size())),
                   '?', lost);
}

// A name Qt took from the system (a chooser's choice, a folder of the environment) as the
// system's text, every character kept.
inline std::string NameFromQ(const QString& name) {
  const QByteArray bytes = QFile::encodeName(name);
  return FromSystemName(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

// A file's name for Qt: the name the system knows, as Qt decodes the system's names.
inline QString PathToQ(std::string_view name) {
  const std::string bytes = ToSystemName(name);
  return QFile::decodeName(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

// Whether Qt names the very file the system knows by the name: a name whose bytes are no
// UTF-8 comes out of Qt's decoding as another name.
inline bool IsNameQtCanHold(std::string_view name) {
  const std::string bytes = ToSystemName(name);
  const QByteArray system(bytes.data(), static_cast<qsizetype>(bytes.size()));
  return QFile::encodeName(QFile::decodeName(system)) == system;
}

}  // namespace text
