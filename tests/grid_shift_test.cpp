// The NTv2 grid shift beside PROJ's: every node and random points in and around the grid, both
// ways, against `cct +proj=hgridshift +grids=FILE`, on BETA2007.gsb and on a small grid with a
// subgrid that the test writes in either byte order; and the files the reader refuses.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/beta2007_grid.h"
#include "files/ntv2_file.h"
#include "geodesy/grid_shift.h"
#include "tests/scratch_dir.h"
#include "tests/support/small_ntv2_grid.h"

namespace vermatik {
namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

struct Answer {
  bool ok = false;
  double lat = 0.0;
  double lon = 0.0;
};

// cct's answers for positions (latitude, longitude in degrees), one for each.
std::vector<Answer> Cct(const std::string& grid, bool inverse,
                        const std::vector<GeoDegrees>& points) {
  {
    std::ofstream in("points.txt");
    in.precision(17);
    for (const GeoDegrees& p : points) in << p.lon.value << ' ' << p.lat.value << " 0 0\n";
  }
  const std::string command = std::string("cct -d 12 ") + (inverse ? "-I " : "") +
                              "+proj=hgridshift +grids=" + grid + " points.txt > answers.txt";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  std::ifstream out("answers.txt");
  std::vector<Answer> answers;
  std::string line;
  while (std::getline(out, line)) {
    if (line.starts_with("#")) {
      answers.push_back({});  // its reason follows on a line of its own
      std::getline(out, line);
      continue;
    }
    Answer a;
    std::istringstream fields(line);
    a.ok = static_cast<bool>(fields >> a.lon >> a.lat);
    answers.push_back(a);
  }
  EXPECT_EQ(answers.size(), points.size());
  return answers;
}

// Every node, and points spread over the grid and a margin around it, both ways; 1e-11 degrees
// is a micrometre, above cct's 12 decimals and the two ways of taking degrees to radians.
void CompareWithCct(const std::string& path, int randomPoints) {
  std::string error;
  const std::unique_ptr<Beta2007Grid> grid = Beta2007Grid::OpenFile(path, error);
  ASSERT_NE(grid, nullptr) << error;
  std::vector<GeoDegrees> points;
  std::mt19937_64 random(20270105);
  for (const HorizontalSubgrid& s : grid->Grid().subgrids) {
    for (int y = 0; y < s.rows; ++y) {
      for (int x = 0; x < s.columns; ++x) {
        points.push_back({LatitudeDegrees((s.south + y * s.latStep) / kDegree),
                          LongitudeDegrees((s.west + x * s.lonStep) / kDegree), 0.0});
      }
    }
    const double margin = s.latStep;
    std::uniform_real_distribution<double> lat((s.south - margin) / kDegree,
                                               (s.north + margin) / kDegree);
    std::uniform_real_distribution<double> lon((s.west - margin) / kDegree,
                                               (s.east + margin) / kDegree);
    for (int i = 0; i < randomPoints; ++i) {
      points.push_back({LatitudeDegrees(lat(random)), LongitudeDegrees(lon(random)), 0.0});
    }
  }
  for (const bool inverse : {false, true}) {
    SCOPED_TRACE(inverse ? "inverse" : "forward");
    const std::vector<Answer> answers = Cct(path, inverse, points);
    ASSERT_EQ(answers.size(), points.size());
    int differ = 0;
    int inside = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
      const std::optional<GeoDegrees> ours = inverse ? grid->ToDhdn(points[i])
                                                     : grid->ToEtrs89(points[i]);
      inside += ours ? 1 : 0;
      const bool same = ours.has_value() == answers[i].ok &&
                        (!ours || (std::fabs(ours->lat.value - answers[i].lat) < 1e-11 &&
                                   std::fabs(ours->lon.value - answers[i].lon) < 1e-11));
      if (!same && ++differ <= 5) {
        ADD_FAILURE() << "at " << points[i].lat.value << ' ' << points[i].lon.value << ": ours "
                      << (ours ? std::to_string(ours->lat.value) : "none") << ", cct "
                      << (answers[i].ok ? std::to_string(answers[i].lat) : "none");
      }
    }
    EXPECT_EQ(differ, 0);
    EXPECT_GT(inside, static_cast<int>(points.size() / 5));  // not a grid that takes none
  }
}

class GridShift : public ScratchDirTest {};

TEST_F(GridShift, Beta2007AgreesWithCctAtEveryNodeAndBetween) {
  const std::optional<std::string> path = FindGridFile("BETA2007.gsb");
  ASSERT_TRUE(path.has_value()) << "proj-data's BETA2007.gsb";
  CompareWithCct(*path, 20000);
}

TEST_F(GridShift, AWrittenGridWithASubgridAgreesWithCctInEitherByteOrder) {
  for (const bool big : {false, true}) {
    SCOPED_TRACE(big ? "big-endian" : "little-endian");
    const std::string name = std::string(big ? "big" : "little") + ".gsb";
    WriteBytes(name, SmallNtv2Grid(big));
    CompareWithCct(dir_ + "/" + name, 3000);
  }
}

TEST_F(GridShift, TheReaderRefusesWhatIsNoWholeNtv2Grid) {
  const std::string good = SmallNtv2Grid(false);
  std::string seconds = good;
  std::memcpy(seconds.data() + 56, "DEGREES ", 8);
  std::string count = good;
  count[176 + 168] = 13;  // the parent's GS_COUNT
  std::string nan = good;
  const float notANumber = NAN;
  std::memcpy(nan.data() + 2 * 176 + 4, &notANumber, sizeof notANumber);  // a longitude shift
  const struct {
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"", "not an NTv2 grid file"},
      {"CTABLE V2" + std::string(200, '\0'), "not an NTv2 grid file"},
      {seconds, "an NTv2 grid in other units than seconds (GS_TYPE SECONDS)"},
      {good.substr(0, 176 + 100), "an NTv2 grid file cut short or out of order"},
      {good.substr(0, good.size() - 1),
       "an NTv2 subgrid whose node count does not match its extent"},
      {count, "an NTv2 subgrid whose node count does not match its extent"},
      {nan, "an NTv2 grid with a shift that is not a finite number"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseNtv2(c.bytes, error).has_value()) << c.reason;
    EXPECT_EQ(error, c.reason);
  }
  std::string error;
  EXPECT_EQ(Beta2007Grid::OpenFile("none.gsb", error), nullptr);
  EXPECT_EQ(error, "the grid none.gsb cannot be read: No such file or directory");
}

TEST_F(GridShift, NonFinitePositionsAndTheOutsideHaveNoShift) {
  std::string error;
  const std::optional<HorizontalGrid> grid = ParseNtv2(SmallNtv2Grid(false), error);
  ASSERT_TRUE(grid.has_value()) << error;
  const double inf = INFINITY;
  for (const GeoRadians p : {GeoRadians{LatitudeRadians(NAN), LongitudeRadians(0.15), 0},
                             GeoRadians{LatitudeRadians(0.88), LongitudeRadians(inf), 0},
                             GeoRadians{LatitudeRadians(-inf), LongitudeRadians(-inf), 0},
                             GeoRadians{LatitudeRadians(1e300), LongitudeRadians(1e300), 0},
                             GeoRadians{LatitudeRadians(0.5), LongitudeRadians(0.15), 0}}) {
    EXPECT_FALSE(ShiftForward(*grid, p).has_value()) << p.lat.value << ' ' << p.lon.value;
    EXPECT_FALSE(ShiftInverse(*grid, p).has_value()) << p.lat.value << ' ' << p.lon.value;
  }
  // The child subgrid is the one a point inside it takes.
  EXPECT_EQ(SubgridAt(*grid, LatitudeRadians(51 * kDegree), LongitudeRadians(8.5 * kDegree)), 1);
  EXPECT_EQ(SubgridAt(*grid, LatitudeRadians(50.2 * kDegree), LongitudeRadians(7.5 * kDegree)), 0);
}

}  // namespace
}  // namespace vermatik
