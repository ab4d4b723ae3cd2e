// The file dialogs of the File menu as Qt shows them: every entry names its
// patterns once, and a PNG picture opens under its own entry.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QTimer>

#include <functional>

#include "app_fixture.h"
#include "shared/state.h"

using namespace zel;
using namespace zel::test;

namespace {

class FileDialogs : public MainWindowTest {
 protected:
  struct Vu {
    QStringList filtres;
    QString choisi;
  };
  // Runs a command with Qt's own dialogs: the file dialog it shows is read,
  // then `reponse` answers it (cancel when empty). Any other modal dialog is
  // closed so that nothing waits for a user.
  Vu lance(const std::function<void()>& commande, const std::function<void(QFileDialog&)>& reponse = {}) {
    Vu vu;
    SetDialogBackend(nullptr);
    QTimer minuteur;
    minuteur.setInterval(10);
    QObject::connect(&minuteur, &QTimer::timeout, [&] {
      QWidget* w = QApplication::activeModalWidget();
      if (auto* d = qobject_cast<QFileDialog*>(w)) {
        vu.filtres = d->nameFilters();
        vu.choisi = d->selectedNameFilter();
        if (reponse) reponse(*d);
        else d->reject();
      } else if (auto* autre = qobject_cast<QDialog*>(w)) {
        ADD_FAILURE() << "unexpected dialog " << autre->windowTitle().toStdString();
        autre->reject();
      }
    });
    minuteur.start();
    commande();
    minuteur.stop();
    SetDialogBackend(&dialogs);
    return vu;
  }
};

}  // namespace

TEST_F(FileDialogs, EveryEntryShowsItsPatternOnce) {
  frmZEL& f = demarre(1033);
  // An image, so that its save and the session save show their dialogs.
  const QString bmp = TempDir() + "/deux.bmp";
  ASSERT_TRUE(EcritFichier(bmp, DeuxDisques()));
  dialogs.answerFile(bmp);
  f.mnuOuvrir.Press();
  ASSERT_EQ(Xmax, 48);

  struct Cas {
    const char* commande;
    Menu* menu;
    QStringList filtres;
    QString choisi;
  };
  const Cas cas[] = {
      {"open image", &f.mnuOuvrir,
       {"Bitmap (*.bmp)", "TIFF (*.tif *.tiff)", "GIF (*.gif)", "Jpeg (*.jpg *.jpeg)", "Any file (*.*)", "PNG (*.png)"},
       "Bitmap (*.bmp)"},
      {"save image", &f.mnuEnregistrer, {"TIFF (*.tif *.tiff)", "Bitmap (*.bmp)", "Any file (*.*)"}, "TIFF (*.tif *.tiff)"},
      {"save session", &f.mnuEnregistrerZEL, {"ZEL (*.zel)", "Any file (*.*)"}, "ZEL (*.zel)"},
      {"open session", &f.mnuOuvrirZEL, {"ZEL (*.zel)", "Any file (*.*)"}, "ZEL (*.zel)"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.commande);
    ExtImage = "bmp";
    const Vu vu = lance([&] { c.menu->Press(); });
    EXPECT_EQ(vu.filtres, c.filtres);
    EXPECT_EQ(vu.choisi, c.choisi);
  }

  // The French captions likewise.
  f.mnuFrançais.Press();
  ASSERT_FALSE(f.mnuEnglish.Checked());
  const Vu vu = lance([&] { f.mnuOuvrir.Press(); });
  EXPECT_EQ(vu.filtres, QStringList({"Bitmap (*.bmp)", "TIFF (*.tif *.tiff)", "GIF (*.gif)", "Jpeg (*.jpg *.jpeg)",
                                     "Tout fichier (*.*)", "PNG (*.png)"}));
}

TEST_F(FileDialogs, APngPictureOpensUnderItsEntryWhichTheNextOpenOffers) {
  frmZEL& f = demarre(1033);
  QImage img(7, 5, QImage::Format_RGB32);
  img.fill(qRgb(10, 200, 30));
  img.setPixel(6, 4, qRgb(250, 0, 0));
  const QString png = TempDir() + "/vert.png";
  ASSERT_TRUE(img.save(png, "PNG"));

  lance([&] { f.mnuOuvrir.Press(); },
        [&](QFileDialog& d) {
          d.selectNameFilter("PNG (*.png)");
          d.selectFile(png);
          static_cast<QDialog&>(d).accept();
        });
  ASSERT_EQ(Xmax, 7);
  EXPECT_EQ(Ymax, 5);
  EXPECT_EQ(Image(0, 0), (Pixel24{30, 200, 10}));
  EXPECT_EQ(Image(6, 4), (Pixel24{0, 0, 250}));
  EXPECT_EQ(f.CDg1.FilterIndex, 6);
  EXPECT_EQ(ExtImage, "png");

  EXPECT_EQ(lance([&] { f.mnuOuvrir.Press(); }).choisi, "PNG (*.png)");
}

// Under the TIFF and JPEG entries of the open dialog, the files of both
// spellings are offered and the others are not.
TEST_F(FileDialogs, TheTiffAndJpegEntriesOfferBothSpellings) {
  frmZEL& f = demarre(1033);
  const QStringList noms = {"a.tif", "b.tiff", "c.jpg", "d.jpeg", "e.bmp"};
  struct Cas {
    const char* entree;
    QStringList offerts;
  };
  const Cas cas[] = {
      {"TIFF (*.tif *.tiff)", {"a.tif", "b.tiff"}},
      {"Jpeg (*.jpg *.jpeg)", {"c.jpg", "d.jpeg"}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.entree);
    // A folder of its own, which no dialog has listed yet.
    const QString dossier = TempDir() + "/" + QString::fromUtf8(c.entree).left(4);
    ASSERT_TRUE(QDir().mkpath(dossier));
    for (const QString& n : noms) ASSERT_TRUE(EcritFichier(dossier + "/" + n, "x"));
    QStringList offerts;
    bool ouvert = false, liste = false;
    int attente = 0;
    lance([&] { f.mnuOuvrir.Press(); },
          [&](QFileDialog& d) {
            auto* modele = d.findChild<QFileSystemModel*>();
            ASSERT_NE(modele, nullptr);
            if (!ouvert) {
              // The folder is listed in the background: a later tick reads it.
              ouvert = true;
              QObject::connect(modele, &QFileSystemModel::directoryLoaded, &d, [&](const QString& p) {
                liste = liste || QDir(p) == QDir(dossier);
              });
              d.setDirectory(dossier);
              d.selectNameFilter(c.entree);
              return;
            }
            if (!liste) {
              if (++attente > 1000) {
                ADD_FAILURE() << "the folder was never listed";
                d.reject();
              }
              return;
            }
            const QModelIndex racine = modele->index(dossier);
            for (int i = 0; i < modele->rowCount(racine); ++i) {
              const QModelIndex n = modele->index(i, 0, racine);
              // Files outside the entry are hidden or shown disabled.
              if (modele->flags(n) & Qt::ItemIsEnabled) offerts << modele->fileName(n);
            }
            d.reject();
          });
    offerts.sort();
    EXPECT_EQ(offerts, c.offerts);
  }
}
