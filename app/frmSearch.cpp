/*
 * Runs the help-archive tool window. Search lists the matching files of a folder, shows the count
 * and the listing, and saves the list file. Compaction and Decompaction both begin by rereading
 * that list file and showing it. They then pack the listed files into the archive, or unpack them
 * into the help HTML folder, under a centred progress window. Every failure is reported in a
 * message box after the work has stopped.
 */
#include "app/frmSearch.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QShortcut>

#include "app/help_archive.h"
#include "platform/dialogs.h"
#include "platform/services.h"
#include "imaging/progress.h"

namespace zel {

// Each control receives its parent, and a caption where it has one, in the initialiser list;
// placement follows in the body.
frmSearch::frmSearch()
    : txtStartDir(this),
      txtFilePattern(this),
      cmdSearch(this, QStringLiteral("Search")),
      cmdCompaction(this, QStringLiteral("Compaction")),
      Label2(this, QStringLiteral("Label2")),
      cmdDecompaction(this, QString::fromUtf8("Décompaction")),
      txtResult(this) {
  setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setCaption(QStringLiteral("Search"));
  const char* textes[2] = {"Start Directory", "File Pattern"};
  for (int k = 0; k < 2; ++k) {
    Label1.add(k, &labels_[k]);
    labels_[k].setParent(this);
    labels_[k].setCaption(QString::fromLatin1(textes[k]));
    labels_[k].Place(120, 120 + 360 * k, 1095, 255);
  }
  txtStartDir.Place(1320, 120, 2895, 285);
  txtFilePattern.Place(1320, 480, 2895, 285);
  cmdSearch.Place(4320, 120, 1215, 495);
  cmdCompaction.Place(4320, 720, 1215, 495);
  Label2.Place(4320, 1320, 1215, 255);
  Label2.setAlignment(Qt::AlignCenter);
  cmdDecompaction.Place(4320, 1680, 1215, 495);
  txtResult.Place(120, 840, 4095, 4095);
  txtResult.setLineWrapMode(QTextEdit::NoWrap);
  txtResult.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  txtResult.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  txtResult.setAcceptRichText(false);

  // "Search" is the default and the cancel button: Enter and Escape press it.
  cmdSearch.setDefault(true);
  // Each key becomes a window shortcut that clicks Search, so Escape also starts a search instead
  // of closing the window.
  for (int touche : {int(Qt::Key_Return), int(Qt::Key_Enter), int(Qt::Key_Escape)}) {
    auto* raccourci = new QShortcut(QKeySequence(touche), this);
    connect(raccourci, &QShortcut::activated, &cmdSearch, &QPushButton::click);
  }
  cmdSearch.Click = [this] { recherche(); };
  cmdCompaction.Click = [this] { compaction(); };
  cmdDecompaction.Click = [this] { decompaction(); };
  Move(1095, 1410, 5610, 5055);
}

frmSearch::~frmSearch() = default;

// The start folder is reset to the help archive's folder on every load.
void frmSearch::Form_Load() { txtStartDir.setText(DossierArchiveAide()); }

QString frmSearch::RechercheFichiers(const QString& dossier, const QString& motif) {
  const QList<EntreeListe> entrees = ChercheFichiers(dossier, motif);
  Label2.setCaption(QString::number(entrees.size()));
  const QString resultat = TexteRecherche(entrees);
  // No file found: the previous list stays.
  QString erreur;
  // A failed write of the list file is reported, yet the listing is still returned and shown.
  if (!entrees.isEmpty() && !EcritListe(FichierListeAide(), resultat, erreur)) MsgBox(erreur, vbExclamation);
  return resultat;
}

void frmSearch::recherche() {
  // The busy pointer is set and pending events are processed, so the pointer shows before the
  // search blocks.
  SetBusyPointer(true);
  QCoreApplication::processEvents();
  QString dossier = txtStartDir.Text();
  // RechercheFichiers expects a trailing '/', e.g. "help" becomes "help/".
  if (!dossier.endsWith(QLatin1Char('/'))) dossier += QLatin1Char('/');
  txtResult.setText_(RechercheFichiers(dossier, txtFilePattern.Text()));
  SetBusyPointer(false);
}

bool frmSearch::litListe(ListeLue& liste) {
  Label2.setCaption(QStringLiteral("0"));
  txtResult.setText_(QString::fromUtf8("début"));
  // repaint draws the placeholder at once, before the list file is read.
  txtResult.repaint();
  liste = LitListe(FichierListeAide());
  if (!liste.ouverte) {
    MsgBox(liste.erreur, vbExclamation);
    return false;
  }
  MsgBox(QString::number(liste.N));
  QString affichage;
  for (const EntreeListe& e : liste.entrees)
    affichage += QString::number(e.taille) + QLatin1Char('\t') + e.nom() + QStringLiteral("\r\n");
  // The count shown is that of the entries actually read; liste.N instead sets the progress
  // maximum.
  Label2.setCaption(QString::number(liste.entrees.size()));
  txtResult.setText_(affichage);
  Refresh();
  return true;
}

void frmSearch::avecProgres(const ListeLue& liste, const std::function<QString(Progress&)>& travail) {
  QString erreur;
  {
    // The progress window exists only inside this block, so it is gone before any error message
    // shows.
    Progress progres(ProgressPlace::Centred);
    progres.setMax(liste.N);
    progres.caption(QStringLiteral("Compaction "));
    erreur = travail(progres);
    progres.caption(QStringLiteral("-"));
  }
  if (!erreur.isEmpty()) MsgBox(erreur, vbExclamation);
}

void frmSearch::compaction() {
  ListeLue liste;
  if (!litListe(liste)) return;
  avecProgres(liste, [&liste](Progress& progres) {
    progres.caption(FichierArchiveAide());
    // Each value the packer reports moves the bar, whose maximum is liste.N.
    return CompacteListe(liste, FichierArchiveAide(), [&progres](int j) { progres.setValue(j); });
  });
}

void frmSearch::decompaction() {
  ListeLue liste;
  if (!litListe(liste)) return;
  avecProgres(liste, [&liste](Progress& progres) {
    const QString archive = FichierArchiveAide(), F = DossierHtmlAide();
    // A missing archive or a damaged list stops before the folder is made.
    if (!liste.erreur.isEmpty() || !QFileInfo(archive).isFile()) return DecompacteListe(liste, archive, F);
    auto existe = [&F] { return QFileInfo(F).isDir() ? QStringLiteral(".") : QString(); };
    MsgBox(existe());
    if (!QFileInfo(F).isDir()) QDir().mkdir(F);
    MsgBox(existe());
    if (!QFileInfo(F).isDir()) return F + QStringLiteral(" ??");
    progres.caption(F + QStringLiteral("*.jpg"));
    // Unpacking reports its progress in the same way as packing.
    return DecompacteListe(liste, archive, F, [&progres](int j) { progres.setValue(j); });
  });
}

}  // namespace zel
