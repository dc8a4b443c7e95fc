#pragma once

// The converter's Gauss-Krueger and UTM: the exact transverse Mercator (geodesy/) on Bessel
// 1841 as defined and on GRS80 or WGS 84, each refusing positions outside the domain it is meant
// for (geodesy/zones.h draws it), so that every value written reads back as the position it
// came from; here the refusal gets its reason.
//
// Gauss-Krueger: strips of 3 degrees, central meridian 3N degrees (strips 1 to 120 around the
// globe, 120 on the zero meridian), scale 1, Rechtswert N * 1 000 000 + 500 000 + y. Holds
// within 4.5 degrees of the central meridian while the Rechtswert stays in its strip's
// million (y within +-500 km), both ways.
// UTM: zones of 6 degrees; holds within 7 degrees of the central meridian (a zone and a
// degree beyond its neighbour's edge, so that zone 32 covers all of Germany) while the
// easting stays within 0 to 1 000 000 m, both ways.

#include <string>

#include "engine/conversion_error.h"
#include "geodesy/transverse_mercator.h"
#include "geodesy/utm.h"
#include "geodesy/zones.h"

namespace vermatik {

// A fault with a one-line reason outside the domain.
ConversionFault ProjectGaussKrueger(GeoDegrees position, int strip, GridMetres& out);
ConversionFault UnprojectGaussKrueger(GridMetres grid, GeoDegrees& out);
ConversionFault ProjectUtm(GeoDegrees position, int zone, UtmDatum datum, UtmCoordinates& out);
// `acrossEquator`: the northing may continue beyond the equator (negative in the north, beyond
// the false northing in the south), for lines that tell no hemisphere.
ConversionFault UnprojectUtm(const UtmCoordinates& utm, UtmDatum datum, bool acrossEquator,
                             GeoDegrees& out);

// A longitude as the converter writes it: in (-180, 180], 180 W written as 180.
double ReducedLongitude(double lon);

}  // namespace vermatik
