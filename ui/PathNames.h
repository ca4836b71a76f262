#pragma once
// File names cross the Qt boundary here only. The game holds a path as the
// bytes its platform layer opens: the system's own bytes on Linux (whatever
// their encoding), UTF-8 on Windows, where the platform layer opens files
// through wide names.

#include <QFile>
#include <QString>

#include <string>

inline QString PathText(const std::string& bytes) {
#if defined(_WIN32)
    return QString::fromStdString(bytes);
#else
    return QFile::decodeName(QByteArray::fromStdString(bytes));
#endif
}

inline std::string PathBytes(const QString& text) {
#if defined(_WIN32)
    return text.toStdString();
#else
    return QFile::encodeName(text).toStdString();
#endif
}
