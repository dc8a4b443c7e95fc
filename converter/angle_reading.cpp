#include "converter/angle_reading.h"

#include <cmath>
#include <string>

#include "converter/hemisphere_word.h"

namespace vermatik::reading {

namespace {

bool IsWhole(double v) { return v == std::floor(v); }

// Degrees, minutes and seconds in marks from the degrees' end on: 48°30'15.2", 48d30m15.2s,
// blanks allowed between the parts; or GeoConvert's 48:30:15.2 and 48:30, the last part
// without a mark. Where it ends in `next`.
void ReadMarkedParts(const Cursor& c, std::size_t end, double parts[3], int& partCount,
                     std::size_t& next) {
  double v = 0.0;
  std::size_t e = 0;
  if (c.At(end) == ':') {
    if (c.ScanNumber(end + 1, v, e) != Scan::Number) {
      next = end;
      return;
    }
    parts[1] = v;
    partCount = 2;
    next = e;
    if (c.At(e) == ':' && c.ScanNumber(e + 1, v, e) == Scan::Number) {
      parts[2] = v;
      partCount = 3;
      next = e;
    }
    return;
  }
  const bool letters = c.At(end) == 'd';
  next = end + c.DegreeMark(end);
  std::size_t at = c.SkipBlanks(next);
  if (c.ScanNumber(at, v, e) == Scan::Number && c.MinuteMark(e, letters) > 0) {
    parts[1] = v;
    partCount = 2;
    next = e + c.MinuteMark(e, letters);
    at = c.SkipBlanks(next);
    if (c.ScanNumber(at, v, e) == Scan::Number && c.SecondMark(e, letters) > 0) {
      parts[2] = v;
      partCount = 3;
      next = e + c.SecondMark(e, letters);
    }
  }
}

// Without marks, after a hemisphere letter before the angle (N 48 30.250): the parts set
// apart by blanks up to the next hemisphere, a separator that is no blank, or the end; the
// second angle takes as many as the first (`wanted`), so that a height may follow it. False
// where the number after the second could be its next part as well as the height (E11 34 25:
// a whole last part, and a number below 60 after it).
bool ReadPartsAfterLetter(const Cursor& c, std::size_t end, int wanted, double parts[3],
                          int& partCount, std::size_t& next) {
  next = end;
  const auto partAt = [&](std::size_t from, double& v, std::size_t& e) {
    if (!IsBlank(c.At(from))) return false;
    const std::size_t at = c.SkipBlanks(from);
    return c.HemisphereAt(at).hemisphere == '\0' && c.ScanNumber(at, v, e) == Scan::Number &&
           c.Ends(e);
  };
  double v = 0.0;
  std::size_t e = 0;
  while (partCount < 3 && (wanted == 0 || partCount < wanted) && partAt(next, v, e)) {
    parts[partCount++] = v;
    next = e;
  }
  return wanted == 0 || partCount == 3 || !IsWhole(parts[partCount - 1]) || !partAt(next, v, e) ||
         !(v >= 0.0 && v < 60.0);
}

// Without marks, parts separated by blanks count as minutes and seconds only when a
// hemisphere letter closes them, standing alone or fixed to the last part: 48 30 15.2 N,
// 48 30 15.2N. False where a part is no number.
bool ReadPartsBeforeLetter(const Cursor& c, std::size_t end, double parts[3], int& partCount,
                           HemisphereWord& hemisphere, std::size_t& wordAt) {
  std::size_t wordStart[2] = {0, 0};
  std::size_t at = c.SkipSeparators(end);
  for (int n = 0; n <= 2; ++n) {
    std::size_t letterAt = at;
    int taken = n;
    HemisphereWord word = c.HemisphereAt(at);
    if (word.hemisphere == '\0') {
      const std::size_t e = c.SkipNumberLike(at);
      if (n == 2 || e == at) break;
      word = c.HemisphereAt(e);
      if (word.hemisphere != '\0' && c.Ends(e + word.length)) {
        wordStart[n] = at;
        taken = n + 1;
        letterAt = e;
      } else {
        if (!c.Ends(e)) break;
        wordStart[n] = at;
        at = c.SkipSeparators(e);
        continue;
      }
    }
    for (int m = 0; m < taken; ++m) {
      std::size_t e = 0;
      if (c.ScanNumber(wordStart[m], parts[m + 1], e) != Scan::Number ||
          (m + 1 < taken ? !c.Ends(e) : !(c.Ends(e) || e == letterAt))) {
        return false;
      }
    }
    partCount = taken + 1;
    hemisphere = word;
    wordAt = letterAt;
    break;
  }
  return true;
}

// An angle as it is read: degrees, minutes and seconds as written, and its hemisphere.
struct AngleParts {
  double parts[3] = {0, 0, 0};
  int count = 1;              // parts written
  HemisphereWord hemisphere;  // none: the sign tells
  std::size_t wordAt = 0;     // where the hemisphere is written
  std::size_t next = 0;       // where the angle ends
};

bool FailNotANumber(const Cursor& c, std::size_t start, Scan scan, ParsedLine& out) {
  Fail(out, NotANumber(c, start, scan), c.From(start));
  return false;
}

// The minutes and seconds after the degrees, which end at `end`, and a hemisphere after them:
// in marks, after a leading letter, with a letter fixed to the degrees, or set apart by
// blanks up to a closing letter. `first` is the form of the line's first angle while its
// second is read.
bool ReadMinutesAndSeconds(const Cursor& c, std::size_t start, std::size_t end,
                           const AngleForm* first, AngleForm& form, AngleParts& a,
                           ParsedLine& out) {
  a.next = end;
  if (c.At(end) == ':' || c.DegreeMark(end) > 0) {
    form.marks = true;
    ReadMarkedParts(c, end, a.parts, a.count, a.next);
    if (!form.letterFirst) {
      const std::size_t at = c.SkipBlanks(a.next);
      if (const HemisphereWord word = c.HemisphereAt(at); word.hemisphere != '\0') {
        a.hemisphere = word;
        a.wordAt = at;
        a.next = at + word.length;
      }
    }
  } else if (form.letterFirst) {
    const int wanted = first != nullptr && first->letterFirst ? first->parts : 0;
    if (!ReadPartsAfterLetter(c, end, wanted, a.parts, a.count, a.next)) {
      Fail(out,
           "a number after the angle that could be its next part or the height: " +
               QuotedWord(c.WordAt(c.SkipBlanks(a.next))) +
               " (write minutes or seconds with marks, 11°34'25\")",
           c.From(start));
      return false;
    }
    if (wanted != 0 && a.count != wanted) {
      Fail(out,
           "the two angles written with different parts: " + QuotedWord(c.WordAt(start)) +
               " (write both as degrees, or degrees and minutes, or degrees, minutes and "
               "seconds)",
           c.From(start));
      return false;
    }
  } else if (const HemisphereWord word = c.HemisphereAt(end); word.hemisphere != '\0') {
    a.hemisphere = word;
    a.wordAt = end;
    a.next = end + word.length;
  } else if (c.Ends(end)) {
    if (!ReadPartsBeforeLetter(c, end, a.parts, a.count, a.hemisphere, a.wordAt)) {
      return FailNotANumber(c, start, Scan::NoNumber, out);
    }
    if (a.hemisphere.hemisphere != '\0') a.next = a.wordAt + a.hemisphere.length;
  }
  return true;
}

// The angle ends at a separator or the line's end; a letter checked what follows it, and
// after a leading letter the next angle's may follow.
bool EndsApart(const Cursor& c, const AngleForm& form, const AngleParts& a) {
  const bool nextLetter = form.letterFirst && c.HemisphereAt(a.next).hemisphere != '\0';
  return (a.hemisphere.hemisphere != '\0' && !form.letterFirst) || c.Ends(a.next) || nextLetter;
}

// Minutes and seconds from 0 to below 60, and no fraction before a further part.
bool PartsInRange(const Cursor& c, std::size_t start, const AngleParts& a, ParsedLine& out) {
  const double* p = a.parts;
  if (p[1] < 0.0 || p[1] >= 60.0 || p[2] < 0.0 || p[2] >= 60.0 || std::signbit(p[1]) ||
      std::signbit(p[2])) {
    Fail(out, "minutes and seconds must be from 0 to below 60: " + QuotedWord(c.WordAt(start)),
         c.From(start));
    return false;
  }
  if ((a.count > 1 && !IsWhole(p[0])) || (a.count > 2 && !IsWhole(p[1]))) {
    Fail(out,
         "a fraction followed by minutes or seconds: " + QuotedWord(c.WordAt(start)) +
             " (write 48.5 or 48°30', not 48.5°30')",
         c.From(start));
    return false;
  }
  return true;
}

// The parts in degrees, with the degrees' sign.
double DegreesOf(const AngleParts& a) {
  // Zero minutes and seconds add nothing (they carry no sign): the divisions are skipped.
  double v = std::fabs(a.parts[0]);
  if (a.parts[1] != 0.0 || a.parts[2] != 0.0) v = v + a.parts[1] / 60.0 + a.parts[2] / 3600.0;
  return std::signbit(a.parts[0]) ? -v : v;
}

// The hemisphere's sign on v: S and W negative. False where the hemisphere belongs to the
// other axis or a sign was written as well.
bool TakeHemisphere(const Cursor& c, std::size_t start, bool latitude, bool signWritten,
                    const AngleParts& a, double& v, ParsedLine& out) {
  const char h = a.hemisphere.hemisphere;
  const bool fits = latitude ? (h == 'N' || h == 'S') : (h == 'E' || h == 'W');
  if (!fits) {
    const std::string_view word = c.From(a.wordAt).substr(0, a.hemisphere.length);
    Fail(out,
         "hemisphere " + (word.size() == 1 ? "letter " + std::string(word) : QuotedWord(word)) +
             " does not belong to a " + (latitude ? "latitude (N or S)" : "longitude (E, O or W)"),
         c.From(start));
    return false;
  }
  if (signWritten) {
    Fail(out, "a sign and a hemisphere letter together: " + QuotedWord(c.WordAt(start)),
         c.From(start));
    return false;
  }
  if (h == 'S' || h == 'W') v = -v;
  return true;
}

}  // namespace

bool ReadAngle(const Cursor& c, std::size_t& k, bool latitude, const AngleForm* first,
               double& value, AngleForm& form, ParsedLine& out) {
  const std::size_t start = k;
  AngleParts a;
  a.hemisphere = c.HemisphereAt(k);
  a.wordAt = k;
  if (a.hemisphere.hemisphere != '\0') {
    form.letterFirst = true;
    k = c.SkipBlanks(k + a.hemisphere.length);
  }
  const bool signWritten = c.At(k) == '-' || c.At(k) == '+';
  std::size_t end = 0;
  const Scan scan = c.ScanNumber(k, a.parts[0], end);
  if (scan != Scan::Number) {
    Fail(out, NotANumber(c, k, scan), c.From(start));
    return false;
  }
  if (!c.HasLetters() && c.At(end) != ':') {
    // No degree mark and no hemisphere letter can stand (each has a byte from 'A' up, or is
    // GeoConvert's colon): decimal degrees, which must end here.
    if (!c.Ends(end)) return FailNotANumber(c, start, Scan::Number, out);
    value = a.parts[0];
    k = end;
    return true;
  }
  if (!ReadMinutesAndSeconds(c, start, end, first, form, a, out)) return false;
  if (!EndsApart(c, form, a)) return FailNotANumber(c, start, Scan::Number, out);
  form.letter = a.hemisphere.hemisphere != '\0';
  form.parts = a.count;
  if (!PartsInRange(c, start, a, out)) return false;
  double v = DegreesOf(a);
  if (form.letter && !TakeHemisphere(c, start, latitude, signWritten, a, v, out)) return false;
  value = v;
  k = a.next;
  return true;
}

bool FormsAgree(const AngleForm forms[2], ParsedLine& out) {
  if (forms[0].marks != forms[1].marks) {
    Fail(out,
         "a degree mark on one angle and not the other: write both with marks "
         "(48°30'N 11°15'E) or both in decimal degrees",
         {});
    return false;
  }
  if (forms[0].letter != forms[1].letter) {
    Fail(out,
         "a hemisphere letter on one angle and not the other: write both with letters "
         "(48.5N 11.25E) or both with signs",
         {});
    return false;
  }
  if (forms[0].letterFirst != forms[1].letterFirst) {
    Fail(out,
         "a hemisphere letter before one angle and after the other: write both alike "
         "(N 48.5 E 11.25 or 48.5N 11.25E)",
         {});
    return false;
  }
  return true;
}

}  // namespace vermatik::reading
