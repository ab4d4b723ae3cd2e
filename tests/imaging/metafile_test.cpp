#include <gtest/gtest.h>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <iostream>
#include "common/test_env.h"
#include "imaging/metafile.h"
#include "imaging/vectors.h"
#include "shared/types.h"
using namespace zel;
TEST(Scratch, Svg) {
  MetaCommence(2, 400, 400, true);
  MetaDeplacement(10, 10, RGB(255,0,0), RGB(0,255,0), 6);
  MetaLigne(20, 10); MetaLigne(20, 20); MetaLigne(10, 20); MetaLigne(10, 10); MetaLigne(10, 10);
  MetaDeplacement(50, 50, 0, -1, -1);
  MetaLigne(100, 60);
  MetaTexte(200, 100, "Hello");
  MetaEnregistreListe(2);
  QByteArray b = ConstruitMetafichier(ListesMeta(2), 400, 400);
  QFile f("/tmp/i7.wmf"); f.open(QIODevice::WriteOnly); f.write(b); f.close();
  QProcess p; p.start("wmf2svg", {"-o", "/tmp/i7.svg", "/tmp/i7.wmf"}); p.waitForFinished();
  std::cout << p.readAllStandardError().toStdString() << "\n";
  QFile s("/tmp/i7.svg"); s.open(QIODevice::ReadOnly); std::cout << s.readAll().toStdString();
}
