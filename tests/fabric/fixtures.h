#pragma once
// Phases, table fields and metafile checks for the figure tests (object rows: objects/ellipse_rows.h).
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <cmath>
#include <vector>

#include "fabric/result_windows.h"
#include "fabric/options.h"
#include "objects/ellipse_rows.h"
#include "platform/dialogs.h"
#include "shared/numbers.h"
#include "shared/state.h"

namespace zel::test {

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
