// The three-section line: a plane wave from medium 1 meets a slab of medium 2
// backed by medium 3, TE or TM. Each click of the step button takes the next
// step: the load at the second interface (A), that load carried through the
// slab (B), seen from medium 1 (C), the reflection in front of the first
// interface and in front of the second; the sixth click clears. The inputs
// are the fields Permittivity1, Permittivity2, Permittivity3, IncidenceAngle and SlabPhase, the results go to
// the captions LayeredLeft and LayeredRight, cut to ten places.
#pragma once

#include "layered_math.h"

#include <optional>

namespace smith {

class Lesson;
class LessonWindow;

// The step last shown (`Cc`). While it is not Off the chart belongs to this
// construction and the point does not track.
enum class LayeredStep {
    Off = 0,
    PointA = 1, // the third section as the second's load
    PointB = 2, // A moved along the second section by d
    PointC = 3, // B seen from the first section
    Front = 4,  // the reflection at z = 0-
    Back = 5,   // the reflection at z = d-; the wave sketch may follow
};

// The step after `s`, back to Off after the last.
LayeredStep next(LayeredStep s);

// Why the last click could not take its step; the step button tells it
// until a step is taken.
enum class LayeredRefusal {
    None,
    NoWave,      // the wave does not propagate in all three media
    OutOfRange,  // a value beyond what can be computed or shown
    OpenCircuit, // B on the open-circuit point: no finite impedance
    NotPassive,  // |Γ| above 1: only lost digits give one
};

// The step button's caption: "计算", "下一步", "完成".
enum class LayeredButton { Calculate, Next, Done };

class LayeredLine
{
public:
    // One click of the step button, with the polarization the window shows.
    // Silent while the double-stub procedure is between its steps; a field
    // that does not hold a number is marked and nothing else changes; a step
    // with no value changes nothing but the reason told.
    void click(Lesson &lesson, LessonWindow &window, layered::Polarization p);

    // The wave sketch, asked for once the fifth step is shown: its numbers,
    // and the procedure ends (the step button keeps "完成" while the sketch
    // is open). None at any other step or when the sketch has no value.
    std::optional<layered::Sketch> openSketch(const Lesson &lesson);
    // The sketch window closed: the step button back to "计算", the points'
    // labels hidden, the results "0" under the names they start with.
    void closeSketch(Lesson &lesson, LessonWindow &window);

    // A fresh start: no step shown, no reason, no sketch. The results, their
    // headings and names stay as they were.
    void reset();

    // What the window shows from this state.
    LayeredButton button() const;
    // The step whose headings stand over the results (Label59, Label60).
    LayeredStep headings() const { return m_headings; }
    // Whether "+j" stands between the two results (Label69).
    bool plusJ() const { return m_plusJ; }
    // The step whose meaning the results' accessible names say; Off: the names they start with.
    LayeredStep named() const { return m_named; }
    LayeredRefusal refusal() const { return m_refusal; }

    // The variables kept between the steps, by the names the lesson has always given them.
    LayeredStep lastStep = LayeredStep::Off;
    double k1 = 0, k2 = 0, k3 = 0;    // the wave numbers of the sections
    double kx = 0;                    // the common tangential wave number
    double kz1 = 0, kz2 = 0, kz3 = 0; // the normal wave numbers
    double z1 = 0, z2 = 0, z3 = 0;    // the sections' wave impedances
    double ra1 = 0;                   // z3 / z2, the load of the second section
    double f1 = 0, f2 = 0;            // normalized resistance and reactance at B, then at C
    double ac = 0, bc = 0;            // resistance and reactance at C in the first section's terms

private:
    LayeredRefusal stepA(Lesson &lesson, LessonWindow &window, const double *in, layered::Polarization p);
    LayeredRefusal stepB(Lesson &lesson, LessonWindow &window, double d);
    LayeredRefusal stepC(Lesson &lesson, LessonWindow &window);
    LayeredRefusal stepFront(Lesson &lesson);
    LayeredRefusal stepBack(Lesson &lesson);
    void stepClear(Lesson &lesson, LessonWindow &window);

    LayeredStep m_headings = LayeredStep::PointA;
    bool m_plusJ = true;
    LayeredStep m_named = LayeredStep::Off;
    LayeredRefusal m_refusal = LayeredRefusal::None;
    bool m_sketchOpen = false;
};

} // namespace smith
