#include "examples/drawings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace zel::exemples {

namespace {

constexpr double kPiDessin = 3.14159265358979323846;

// A small generator of our own, so that the pictures do not depend on the
// standard library's distributions.
class Hasard {
 public:
  explicit Hasard(uint64_t graine) : s_(graine * 0x9E3779B97F4A7C15ull + 1) {}
  uint64_t suivant() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 7;
    s_ ^= s_ << 17;
    return s_;
  }
  double uniforme() { return double(suivant() >> 11) / 9007199254740992.0; }
  double entre(double a, double b) { return a + (b - a) * uniforme(); }
  int entier(int n) { return int(suivant() % uint64_t(n)); }
  double normale() {
    const double u = std::max(uniforme(), 1e-12), v = uniforme();
    return std::sqrt(-2 * std::log(u)) * std::cos(2 * kPiDessin * v);
  }

 private:
  uint64_t s_;
};

enum Genre { Ellipse, Rectangle, Losange, Hexagone };

// A shape centred on (cx, cy) with semi-axes a >= b, its long axis at theta
// degrees anticlockwise from the x axis as seen on the screen.
struct Forme {
  Genre genre = Ellipse;
  double cx = 0, cy = 0, a = 1, b = 1, theta = 0;

  bool dedans(double x, double y) const {
    const double t = theta * kPiDessin / 180, c = std::cos(t), s = std::sin(t);
    const double dx = x - cx, dy = cy - y;
    const double u = std::abs(dx * c + dy * s) / a, v = std::abs(-dx * s + dy * c) / b;
    switch (genre) {
      case Ellipse: return u * u + v * v <= 1;
      case Rectangle: return u <= 1 && v <= 1;
      case Losange: return u + v <= 1;
      case Hexagone: return v <= std::sqrt(3.0) / 2 && std::sqrt(3.0) * u + v <= std::sqrt(3.0);
    }
    return false;
  }
  double rayon() const { return a + 1; }
};

// Area of a shape of semi-axes a x b, over a·b.
double facteurAire(Genre g) {
  switch (g) {
    case Ellipse: return kPiDessin;
    case Rectangle: return 4;
    case Losange: return 2;
    case Hexagone: return 3 * std::sqrt(3.0) / 2;
  }
  return 1;
}

// A shape of a given area and shape ratio.
Forme forme(Genre g, double aire, double rapport, double theta) {
  Forme f;
  f.genre = g;
  f.b = std::sqrt(aire / facteurAire(g) / rapport);
  f.a = f.b * rapport;
  f.theta = theta;
  return f;
}

// The picture and which pixels are taken, with a free margin around each shape.
class Toile {
 public:
  Toile(int w, int h, QRgb fond) : img_(w, h, QImage::Format_RGB32), pris_(size_t(w) * size_t(h), 0) {
    img_.fill(fond);
  }
  int w() const { return img_.width(); }
  int h() const { return img_.height(); }
  QImage& image() { return img_; }

  // The pixels of a shape (centres inside it).
  std::vector<QPoint> pixels(const Forme& f) const {
    std::vector<QPoint> p;
    const int r = int(std::ceil(f.rayon()));
    for (int y = int(f.cy) - r; y <= int(f.cy) + r; ++y)
      for (int x = int(f.cx) - r; x <= int(f.cx) + r; ++x)
        if (f.dedans(x + 0.5, y + 0.5)) p.emplace_back(x, y);
    return p;
  }
  // Places the shape when it stays `marge` pixels clear of the edges and of
  // the shapes already placed; each pixel gets the colour of `teinte`.
  bool pose(const Forme& f, int marge, const std::function<QRgb(const Forme&, int, int)>& teinte) {
    const std::vector<QPoint> p = pixels(f);
    if (p.empty()) return false;
    for (const QPoint& q : p) {
      if (q.x() < marge || q.y() < marge || q.x() >= w() - marge || q.y() >= h() - marge) return false;
      if (pris_[index(q.x(), q.y())]) return false;
    }
    for (const QPoint& q : p) {
      img_.setPixel(q, teinte(f, q.x(), q.y()));
      for (int dy = -marge; dy <= marge; ++dy)
        for (int dx = -marge; dx <= marge; ++dx) {
          const int x = q.x() + dx, y = q.y() + dy;
          if (x >= 0 && y >= 0 && x < w() && y < h()) pris_[index(x, y)] = 1;
        }
    }
    return true;
  }

 private:
  size_t index(int x, int y) const { return size_t(y) * size_t(w()) + size_t(x); }
  QImage img_;
  std::vector<uint8_t> pris_;
};

int borne(double v) { return std::clamp(int(std::lround(v)), 0, 255); }

// A colour with some grain in each channel, drawn red, green, blue in this
// order (an argument list would leave the order to the compiler).
QRgb bruite(Hasard& h, double r, double g, double b, double bruit) {
  const int rr = borne(r + h.entre(-bruit, bruit));
  const int gg = borne(g + h.entre(-bruit, bruit));
  const int bb = borne(b + h.entre(-bruit, bruit));
  return qRgb(rr, gg, bb);
}

// A grey level with some grain, as a scanned section has.
QRgb gris(Hasard& h, double niveau, double bruit) {
  const int g = borne(niveau + h.entre(-bruit, bruit));
  return qRgb(g, g, g);
}

// A light ground with a little noise, lighter than the threshold of 240.
void fondClair(QImage& img, Hasard& h) {
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) img.setPixel(x, y, gris(h, 250, 4));
}

// A coloured ground with some grain in each channel.
void fondColore(QImage& img, Hasard& h, double r, double g, double b, double bruit) {
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) img.setPixel(x, y, bruite(h, r, g, b, bruit));
}

// Example 1: two ellipses and a rectangle.
QImage deuxEllipsesUnRectangle() {
  Hasard h(1);
  Toile t(400, 300, qRgb(255, 255, 255));
  fondClair(t.image(), h);
  auto teinte = [&h](const Forme&, int, int) { return gris(h, 90, 14); };
  Forme e1{Ellipse, 110, 100, 70, 28, 30};
  Forme e2{Ellipse, 290, 95, 60, 35, 160};
  Forme r{Rectangle, 200, 225, 95, 26, 10};
  for (const Forme& f : {e1, e2, r}) t.pose(f, 2, teinte);
  return t.image();
}

// Examples 2 and 3: four kinds of shape at 24 orientations each.
QImage vingtQuatreFoisQuatre(double rapport, bool groupees) {
  Hasard h(rapport == 1 ? 2 : 3);
  Toile t(640, 640, qRgb(255, 255, 255));
  auto noir = [](const Forme&, int, int) { return qRgb(0, 0, 0); };
  const Genre genres[4] = {Ellipse, Rectangle, Losange, Hexagone};
  // Cluster centres, one per kind, for the grouped field.
  const QPointF centres[4] = {{165, 165}, {475, 165}, {165, 475}, {475, 475}};
  for (int g = 0; g < 4; ++g)
    for (int k = 0; k < 24; ++k) {
      Forme f = forme(genres[g], 650, rapport, 7.5 * k);
      for (int essai = 0; essai < 20000; ++essai) {
        if (groupees) {
          f.cx = centres[g].x() + 62 * h.normale();
          f.cy = centres[g].y() + 62 * h.normale();
        } else {
          f.cx = h.entre(20, 620);
          f.cy = h.entre(20, 620);
        }
        if (t.pose(f, 3, noir)) break;
      }
    }
  return t.image();
}

// Example 4: layers of fine and coarse ellipses, long axes near the bedding.
QImage litage() {
  Hasard h(4);
  Toile t(640, 480, qRgb(255, 255, 255));
  fondClair(t.image(), h);
  for (int couche = 0; couche < 6; ++couche) {
    const bool fine = couche % 2 == 0;
    const double haut = 80.0 * couche;
    const int nombre = fine ? 150 : 45;
    auto teinte = [&h, fine](const Forme&, int, int) { return gris(h, fine ? 70 : 120, 12); };
    for (int n = 0, essais = 0; n < nombre && essais < 40000; ++essais) {
      Forme f;
      f.genre = Ellipse;
      f.a = fine ? h.entre(5, 8) : h.entre(12, 18);
      f.b = f.a / (fine ? 2.2 : 1.8);
      f.theta = 10 * h.normale();
      f.cx = h.entre(0, 640);
      f.cy = haut + h.entre(f.b + 2, 80 - f.b - 2);
      if (t.pose(f, 2, teinte)) ++n;
    }
  }
  return t.image();
}

// A grain aggregate: cells of the points of a jittered grid, in a space
// stretched `etirement` times along the direction `phi` (degrees), so that
// the grains are elongated that way. Returns the cell of every pixel.
std::vector<int> cellules(int w, int h, double pas, double etirement, double phi, Hasard& hs) {
  const double t = phi * kPiDessin / 180, c = std::cos(t), s = std::sin(t);
  // Pixel -> cell space: along the grains divided by the stretch.
  auto espace = [&](double x, double y) {
    const double u = x * c - y * s, v = x * s + y * c;
    return QPointF(u / etirement, v);
  };
  double umin = 1e9, umax = -1e9, vmin = 1e9, vmax = -1e9;
  for (QPointF p : {espace(0, 0), espace(w, 0), espace(0, h), espace(w, h)}) {
    umin = std::min(umin, p.x());
    umax = std::max(umax, p.x());
    vmin = std::min(vmin, p.y());
    vmax = std::max(vmax, p.y());
  }
  const int nu = int((umax - umin) / pas) + 3, nv = int((vmax - vmin) / pas) + 3;
  std::vector<QPointF> graines(size_t(nu) * size_t(nv));
  for (int j = 0; j < nv; ++j)
    for (int i = 0; i < nu; ++i) {
      const double du = hs.entre(-0.4, 0.4);  // drawn in this order: the files stay the same
      const double dv = hs.entre(-0.4, 0.4);
      graines[size_t(j) * size_t(nu) + size_t(i)] = QPointF(umin + (i - 0.5 + du) * pas, vmin + (j - 0.5 + dv) * pas);
    }
  std::vector<int> id(size_t(w) * size_t(h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const QPointF q = espace(x + 0.5, y + 0.5);
      const int ci = int((q.x() - umin) / pas) + 1, cj = int((q.y() - vmin) / pas) + 1;
      double meilleur = 1e18;
      int choisi = 0;
      for (int j = std::max(0, cj - 2); j <= std::min(nv - 1, cj + 2); ++j)
        for (int i = std::max(0, ci - 2); i <= std::min(nu - 1, ci + 2); ++i) {
          const QPointF g = graines[size_t(j) * size_t(nu) + size_t(i)];
          const double d = (g.x() - q.x()) * (g.x() - q.x()) + (g.y() - q.y()) * (g.y() - q.y());
          if (d < meilleur) {
            meilleur = d;
            choisi = j * nu + i;
          }
        }
      id[size_t(y) * size_t(w) + size_t(x)] = choisi;
    }
  return id;
}

// The pixels on a boundary between two cells: the left or upper pixel of
// every pair of neighbours in different cells, so that no two cells touch
// along a side.
std::vector<uint8_t> bordures(const std::vector<int>& id, int w, int h) {
  std::vector<uint8_t> b(id.size(), 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const size_t i = size_t(y) * size_t(w) + size_t(x);
      if ((x + 1 < w && id[i + 1] != id[i]) || (y + 1 < h && id[i + size_t(w)] != id[i])) b[i] = 1;
    }
  return b;
}

// Example 5: grains sheared into a fabric at 25 degrees, grey levels per
// grain, white boundaries.
QImage quartzite() {
  Hasard h(5);
  const int w = 640, hh = 480;
  const std::vector<int> id = cellules(w, hh, 20, 2.2, 25, h);
  const std::vector<uint8_t> b = bordures(id, w, hh);
  std::vector<double> niveau;
  QImage img(w, hh, QImage::Format_RGB32);
  for (int y = 0; y < hh; ++y)
    for (int x = 0; x < w; ++x) {
      const size_t i = size_t(y) * size_t(w) + size_t(x);
      if (size_t(id[i]) >= niveau.size()) niveau.resize(size_t(id[i]) + 1, -1);
      if (niveau[size_t(id[i])] < 0) niveau[size_t(id[i])] = 60 + 140 * h.uniforme();
      img.setPixel(x, y, b[i] ? gris(h, 251, 3) : gris(h, niveau[size_t(id[i])], 10));
    }
  return img;
}

// Example 6: oolites, concentric grains of a wide range of sizes.
QImage oolites() {
  Hasard h(6);
  Toile t(640, 480, qRgb(255, 255, 255));
  QImage& img = t.image();
  fondColore(img, h, 252, 249, 241, 3);
  auto teinte = [&h](const Forme& f, int x, int y) {
    const double r = std::hypot(x + 0.5 - f.cx, y + 0.5 - f.cy) / f.a;
    if (r < 0.3) return bruite(h, 95, 75, 55, 8);
    const bool clair = int(r * 9) % 2 == 0;
    return clair ? bruite(h, 205, 172, 122, 6) : bruite(h, 170, 138, 98, 6);
  };
  for (int n = 0, essais = 0; n < 230 && essais < 60000; ++essais) {
    Forme f;
    f.genre = Ellipse;
    f.a = std::clamp(9 * std::exp(0.45 * h.normale()), 3.0, 34.0);
    f.b = f.a * h.entre(0.8, 1.0);
    f.theta = h.entre(0, 180);
    f.cx = h.entre(0, 640);
    f.cy = h.entre(0, 480);
    if (t.pose(f, 2, teinte)) ++n;
  }
  return img;
}

// Example 7: orthopyroxene and plagioclase grains in a section whose edge is
// outside the analysis (the masked phase).
QImage bushveld() {
  Hasard h(7);
  const int w = 560, hh = 480;
  const std::vector<int> id = cellules(w, hh, 30, 1.5, 70, h);
  const std::vector<uint8_t> b = bordures(id, w, hh);
  std::vector<int> minéral;
  QImage img(w, hh, QImage::Format_RGB32);
  for (int y = 0; y < hh; ++y)
    for (int x = 0; x < w; ++x) {
      const size_t i = size_t(y) * size_t(w) + size_t(x);
      const double ex = (x + 0.5 - w / 2.0) / (0.47 * w), ey = (y + 0.5 - hh / 2.0) / (0.45 * hh);
      if (ex * ex + ey * ey > 1) {
        img.setPixel(x, y, kCouleurHorsLame);
        continue;
      }
      if (size_t(id[i]) >= minéral.size()) minéral.resize(size_t(id[i]) + 1, -1);
      if (minéral[size_t(id[i])] < 0) minéral[size_t(id[i])] = h.uniforme() < 0.65 ? 0 : 1;
      img.setPixel(x, y, b[i] ? qRgb(255, 255, 255) : minéral[size_t(id[i])] == 0 ? kCouleurOpx : kCouleurPlagio);
    }
  return img;
}

// Example 8: red laths at the nodes of a jittered grid, long axes near 35
// degrees, on a green ground.
QImage plagioclases() {
  Hasard h(8);
  Toile t(640, 480, qRgb(255, 255, 255));
  QImage& img = t.image();
  fondColore(img, h, 130, 158, 120, 18);
  auto teinte = [&h](const Forme&, int, int) {
    return bruite(h, 232, 60, 58, 16);
  };
  for (double y = 34; y < 470; y += 52)
    for (double x = 34; x < 630; x += 52) {
      Forme f;
      f.genre = Rectangle;
      f.a = h.entre(15, 19);
      f.b = h.entre(4, 5.5);
      f.theta = 35 + 12 * h.normale();
      f.cx = x + h.entre(-5, 5);
      f.cy = y + h.entre(-5, 5);
      t.pose(f, 2, teinte);
    }
  return img;
}

}  // namespace

QImage DessinExemple(int n) {
  switch (n) {
    case 1: return deuxEllipsesUnRectangle();
    case 2: return vingtQuatreFoisQuatre(1, true);
    case 3: return vingtQuatreFoisQuatre(2, false);
    case 4: return litage();
    case 5: return quartzite();
    case 6: return oolites();
    case 7: return bushveld();
    case 8: return plagioclases();
    default: return {};
  }
}

}  // namespace zel::exemples
