#pragma once
// Whole files and folder listings, for the tests that write files.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace zel::test {

// The file's bytes, or nothing when it cannot be read.
inline QByteArray LitFichier(const QString& chemin) {
  QFile f(chemin);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes b as the whole file.
inline void PoseFichier(const QString& chemin, const QByteArray& b) {
  QFile f(chemin);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  ASSERT_EQ(f.write(b), b.size());
}

// Every entry of the folder, hidden ones included, by name.
inline QStringList EntreesDossier(const QString& dossier) {
  return QDir(dossier).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

}  // namespace zel::test
