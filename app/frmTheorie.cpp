/*
 * Provides the theory viewer: a read-only browser for the page area, a page number kept in a
 * label, previous and next buttons that wrap, and six section buttons tied to fixed pages by
 * kSections. Pages and figures come from frmListeAide, a form that is never shown. Its Form_Load
 * reads all 23 HTML pages and every named figure at once. AffichePageTheorie clamps the index,
 * writes it to the label and fetches the page from that store.
 */
#include "app/frmTheorie.h"

#include <algorithm>

#include "imaging/frmPatienter.h"
#include "app/help_pages.h"
#include "app/theory_figures.h"
#include "shared/types.h"

namespace zel {

namespace {

constexpr int32_t kOrangeClair = RGB(255, 224, 192);

// Upper and lower rows of buttons (twips from the top).
constexpr double kRangHaut = 6960, kRangBas = 7200, kHauteurBouton = 255;

// Binds a button member, through a pointer to member, to its caption, row, left position in twips
// and target page, so a single loop places and wires all six.
struct Section {
  CommandButton frmTheorie::*bouton;
  const char* caption;
  bool haut;
  double left;
  int page;
};
const Section kSections[6] = {
    {&frmTheorie::Command3, "Début", true, 2280, 0},
    {&frmTheorie::Command4, "Inertia tensor", true, 3960, 1},
    {&frmTheorie::Command6, "Intercepts", true, 5640, 7},
    {&frmTheorie::Command8, "Applications", false, 2280, 18},
    {&frmTheorie::Command5, "Spatial distribution", false, 3960, 4},
    {&frmTheorie::Command7, "Grain size distribution", false, 5640, 13},
};

}  // namespace

PageTheorie::PageTheorie(QWidget* parent) : QTextBrowser(parent) {
  // Links are not followed, so clicking one leaves the page as it is.
  setOpenLinks(false);
  setReadOnly(true);
}

QVariant PageTheorie::loadResource(int type, const QUrl& name) {
  // A "figure:" URL is looked up by its path, e.g. "figure:rose" asks for "rose". Any other
  // resource, or an unset Figure, goes to the browser's own loading.
  if (type == QTextDocument::ImageResource && name.scheme() == QLatin1String("figure") && Figure)
    return Figure(name.path());
  return QTextBrowser::loadResource(type, name);
}

frmTheorie::frmTheorie()
    : Picture1(this),
      Label2(this, QStringLiteral("page")),
      Label1(this, QStringLiteral("0")),
      Command1(this, QStringLiteral("<")),
      Command2(this, QStringLiteral(">")),
      Command3(this),
      Command4(this),
      Command6(this),
      Command8(this),
      Command5(this),
      Command7(this) {
  setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setCaption(QString::fromUtf8("Zelvane : théorie - theory"));
  Picture1.Place(0, 0, 7625, 6880);
  // Figures are fetched through the store form, which form<> loads if needed.
  Picture1.Figure = [](const QString& nom) { return form<frmListeAide>().Figure(nom); };
  Label2.Place(1200, kRangHaut, 600, kHauteurBouton);
  Label1.Place(1800, kRangHaut, 420, kHauteurBouton);
  Command1.Place(120, kRangBas, 1095, kHauteurBouton);
  Command2.Place(1200, kRangBas, 1095, kHauteurBouton);
  Command1.setBackColor(kOrangeClair);
  Command2.setBackColor(kOrangeClair);
  // The page number lives only in Label1.
  Command1.Click = [this] {
    const int c = Label1.Caption().toInt();
    // Previous from page 0 wraps to 22; likewise, next from 22 wraps to 0.
    AffichePageTheorie(c > 0 ? c - 1 : frmListeAide::kPages - 1);
  };
  Command2.Click = [this] {
    const int c = Label1.Caption().toInt();
    AffichePageTheorie(c < frmListeAide::kPages - 1 ? c + 1 : 0);
  };
  QFont petite = font();
  petite.setPointSizeF(7);
  for (const Section& s : kSections) {
    CommandButton& b = this->*s.bouton;
    b.setFont(petite);
    b.setCaption(QString::fromUtf8(s.caption));
    b.Place(s.left, s.haut ? kRangHaut : kRangBas, 1695, kHauteurBouton);
    // The page is copied so that each lambda keeps its own value rather than a reference into the
    // table.
    const int page = s.page;
    b.Click = [page] { AffichePageTheorie(page); };
  }
  Move(Left(), Top(), 7635, 7560);
}

void frmTheorie::Form_Load() {
  AffichePageTheorie(0);
  // The wait notice shown by OuvreTheorie is hidden once the first page is in place.
  if (isLoaded<frmPatienter>()) form<frmPatienter>().Hide();
  Refresh();
}

frmListeAide::frmListeAide() {
  setCaption(QStringLiteral("liste"));
  Move(Left(), Top(), 7290, 5355);
}

void frmListeAide::Form_Load() {
  pages_.clear();
  // The resource names carry two digits, from page_00 to page_22.
  for (int n = 0; n < kPages; ++n)
    pages_.push_back(TexteRessource(QStringLiteral(":/theory/page_%1.html").arg(n, 2, 10, QLatin1Char('0'))));
  figures_.clear();
  for (const QString& nom : NomsFiguresTheorie()) figures_[nom] = FigureTheorie(nom);
}

QString frmListeAide::Page(int n) const {
  // An index outside the loaded pages gives an empty page.
  return n >= 0 && n < int(pages_.size()) ? pages_[size_t(n)] : QString();
}

QImage frmListeAide::Figure(const QString& nom) const {
  auto it = figures_.find(nom);
  return it == figures_.end() ? QImage() : it->second;
}

void AffichePageTheorie(int n) {
  // For example, -3 shows page 0 and 40 shows page 22.
  n = std::clamp(n, 0, frmListeAide::kPages - 1);
  frmTheorie& t = form<frmTheorie>();
  t.Label1.setCaption(QString::number(n));
  t.Label1.repaint();
  // The first page shown loads the whole store.
  const QString page = form<frmListeAide>().Page(n);
  t.Picture1.setHtml(page);
  t.Picture1.repaint();
  t.Refresh();
}

void OuvreTheorie() {
  frmPatienter& attente = form<frmPatienter>();
  // The notice is shown and painted first, because loading the theory window also loads the whole
  // page store.
  attente.Show();
  attente.Refresh();
  frmTheorie& t = form<frmTheorie>();
  t.Show();
  t.Refresh();
  attente.Hide();
}

}  // namespace zel
