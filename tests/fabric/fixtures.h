#pragma once
// Object rows for the figure tests: each object is an ellipse of axes a, b
// whose long axis points at alpha degrees (the convention of column 5), with
// moments, box and ratios consistent with that shape.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <cmath>
#include <vector>

#include "fabric/fenetres.h"
#include "fabric/options.h"
#include "platform/dialogs.h"
#include "shared/numbers.h"
#include "shared/state.h"

namespace zel::test {


struct Objet {
  double a, b, alphaDeg;
  int row = 0;  // phase row
  double xc = 50, yc = 50;
};

inline void metsObjet(int i, const Objet& o) {
  const double s = kPi * o.a * o.b, phi = (o.alphaDeg - 90) * kPi / 180;
  const double l1 = o.a * o.a / 4, l2 = o.b * o.b / 4;
  TabObjets(i, 0) = i;
  TabObjets(i, 1) = o.xc;
  TabObjets(i, 2) = o.yc;
  TabObjets(i, 3) = s;
  TabObjets(i, 4) = 2 * std::sqrt(s / kPi);
  TabObjets(i, 5) = o.alphaDeg;
  TabObjets(i, 6) = o.a / o.b;
  TabObjets(i, 7) = o.a;
  TabObjets(i, 8) = o.b;
  TabObjets(i, 14) = o.alphaDeg * kPi / 180;
  TabObjets(i, 15) = l1 * std::cos(phi) * std::cos(phi) + l2 * std::sin(phi) * std::sin(phi);
  TabObjets(i, 16) = (l1 - l2) * std::cos(phi) * std::sin(phi);
  TabObjets(i, 17) = l1 * std::sin(phi) * std::sin(phi) + l2 * std::cos(phi) * std::cos(phi);
  TabObjets(i, 18) = o.a + 0.5;
  TabObjets(i, 19) = -(o.a + 0.25);
  TabObjets(i, 20) = o.b + 0.5;
  TabObjets(i, 21) = -(o.b + 0.5);
  TabObjets(i, 22) = (2 * o.a + 0.75) / (2 * o.b + 1);
  TabObjets(i, 23) = o.row;
}

inline void metsObjets(const std::vector<Objet>& objs) {
  AssureCapaciteObjets(int32_t(objs.size()) + 2);
  niobj = int32_t(objs.size());
  for (size_t k = 0; k < objs.size(); ++k) metsObjet(int(k) + 1, objs[k]);
}

// Phase rows 0 and 1 hold slots A and B, both boxes enabled and ticked.
inline OptionsFigures deuxPhases() {
  TabPhases(0, 1) = 0;
  TabPhases(1, 1) = 1;
  NbmaxPhases = NomaxPhase = 1;
  OptionsFigures o;
  o.phaseActive[0] = o.phaseActive[1] = true;
  o.phaseCochee[0] = o.phaseCochee[1] = true;
  o.lblFichierZEL = QStringLiteral("essai.zel");
  o.txtTitre = QStringLiteral("Titre");
  return o;
}

// The fields of the last line of a table text (TAB-separated, CR LF ended).
inline QStringList champsDerniereLigne(const QString& t) {
  QStringList lignes = t.split(QStringLiteral("\r\n"));
  if (!lignes.isEmpty() && lignes.back().isEmpty()) lignes.pop_back();
  return lignes.isEmpty() ? QStringList() : lignes.back().split(QLatin1Char('\t'));
}

// The window's "Métafichier" button as the user runs it (right click, "save?"
// Yes, the file name) into path; then the SVG that the libwmf reader makes of
// the file, empty when wmf2svg is not installed. A failure fails the test.
inline QByteArray MetafichierEnSvg(FenetreResultat& f, ScriptedDialogs& d, const QString& path) {
  f.Form_MouseDown(2, 0, 1, 1);
  d.answerMsg(vbYes);
  d.answerFile(path);
  f.Command3.Press();
  if (!QFile::exists(path)) {
    ADD_FAILURE() << "no file " << path.toStdString();
    return {};
  }
  const QString wmf2svg = QStandardPaths::findExecutable(QStringLiteral("wmf2svg"));
  if (wmf2svg.isEmpty()) return {};
  QProcess p;
  p.start(wmf2svg, {QStringLiteral("-o"), path + ".svg", path});
  if (!p.waitForFinished(30000) || p.exitCode() != 0) {
    ADD_FAILURE() << "wmf2svg: " << p.readAllStandardError().toStdString();
    return {};
  }
  QFile svg(path + ".svg");
  if (!svg.open(QIODevice::ReadOnly)) {
    ADD_FAILURE() << "no SVG for " << path.toStdString();
    return {};
  }
  return svg.readAll();
}

inline bool Wmf2svgPresent() { return !QStandardPaths::findExecutable(QStringLiteral("wmf2svg")).isEmpty(); }

}  // namespace zel::test
