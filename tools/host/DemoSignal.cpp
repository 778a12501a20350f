/*
 * Builds the demo loop by adding voices into one shared stereo buffer: makeDemoSignal walks 32
 * sixteenth-note steps and, at each step's start offset, adds drum hits and bass notes, then adds
 * one pad chord per bar. Every voice adds through addPanned, so overlapping notes sum. Each
 * voice's loop stops at the buffer's end, so tails of late hits are cut off. A fixed-seed Random
 * supplies all the noise, and the finished sum is scaled to a fixed peak.
 */
#include "DemoSignal.h"

#include <cmath>

namespace orvane::host
{

namespace
{
    constexpr double tempo = 120.0;
    constexpr int stepsPerBar = 16;
    constexpr int numBars = 2;
    constexpr double twoPi = juce::MathConstants<double>::twoPi;

    // Equal temperament around note 69 at 440 Hz, e.g. note 57 gives 440 * 2^(-12/12) = 220 Hz.
    double noteToHz (int midiNote)     { return 440.0 * std::pow (2.0, (midiNote - 69) / 12.0); }

    /** Adds one sample to both channels, placed in the stereo field (-1 left to 1 right). */
    void addPanned (juce::AudioBuffer<float>& out, int index, double value, double pan)
    {
        // Equal-power panning: pan 0 gives about 0.707 on each side, pan 1 gives 0 left and 1
        // right, and left² + right² is 1 for any pan from -1 to 1.
        out.addSample (0, index, (float) (value * std::sqrt (0.5 * (1.0 - pan))));
        out.addSample (1, index, (float) (value * std::sqrt (0.5 * (1.0 + pan))));
    }

    void addKick (juce::AudioBuffer<float>& out, int start, double rate)
    {
        double phase = 0.0;

        // The hit lasts 0.35 s, 16800 samples at 48000 Hz.
        for (int i = 0; i < (int) (0.35 * rate) && start + i < out.getNumSamples(); ++i)
        {
            const auto t = i / rate;
            // The phase is accumulated because the frequency changes each sample; it starts at 155
            // Hz and falls toward 45 Hz.
            phase += twoPi * (45.0 + 110.0 * std::exp (-t * 30.0)) / rate;  // pitch drops like a struck skin
            addPanned (out, start + i, 0.9 * std::sin (phase) * std::exp (-t * 9.0), 0.0);
        }
    }

    // Each noise draw advances the shared generator, so the order of calls across voices decides
    // which samples come out.
    void addSnare (juce::AudioBuffer<float>& out, int start, double rate, juce::Random& noise)
    {
        for (int i = 0; i < (int) (0.2 * rate) && start + i < out.getNumSamples(); ++i)
        {
            const auto t = i / rate;
            const auto body = 0.35 * std::sin (twoPi * 185.0 * t) * std::exp (-t * 25.0);
            const auto rattle = 0.3 * (noise.nextDouble() * 2.0 - 1.0) * std::exp (-t * 18.0);
            addPanned (out, start + i, body + rattle, 0.1);
        }
    }

    void addHat (juce::AudioBuffer<float>& out, int start, double rate, double level, juce::Random& noise)
    {
        double previous = 0.0;

        for (int i = 0; i < (int) (0.05 * rate) && start + i < out.getNumSamples(); ++i)
        {
            // First difference of white noise: only the top of the spectrum is left.
            const auto white = noise.nextDouble() * 2.0 - 1.0;
            // Halving keeps the difference of two values in -1 to 1 within -1 to 1.
            const auto bright = 0.5 * (white - previous);
            previous = white;
            addPanned (out, start + i, level * bright * std::exp (-(i / rate) * 70.0), -0.4);
        }
    }

    /** A saw wave with its top softened by a one-pole low-pass. */
    void addSawNote (juce::AudioBuffer<float>& out, int start, int length, double hz, double level,
                     double smoothing, double pan, double rate)
    {
        // The phase counts cycles from 0 to 1, not radians.
        double phase = 0.0, smoothed = 0.0;
        // Five milliseconds, 240 samples at 48000 Hz.
        const auto fade = (int) (0.005 * rate);

        for (int i = 0; i < length && start + i < out.getNumSamples(); ++i)
        {
            phase = std::fmod (phase + hz / rate, 1.0);
            // smoothing is the one-pole coefficient: 0.05 for the bass and 0.2 for the pad, and a
            // larger value lets more of the saw's top through.
            smoothed += smoothing * ((2.0 * phase - 1.0) - smoothed);
            // Ramps up over the first fade samples and down over the last, holding 1 between; a
            // note shorter than two fades never reaches 1.
            const auto envelope = juce::jmin (1.0, i / (double) fade, (length - i) / (double) fade);
            addPanned (out, start + i, level * envelope * smoothed, pan);
        }
    }
}

Audio makeDemoSignal (double sampleRate)
{
    // At 48000 Hz this is 48000 * 60 / 120 / 4 = 6000 samples, so 32 steps make 192000 samples,
    // four seconds.
    const auto stepLength = (int) std::lround (sampleRate * 60.0 / tempo / 4.0);   // sixteenth notes
    const auto numSteps = stepsPerBar * numBars;

    Audio demo;
    demo.sampleRate = sampleRate;
    demo.samples.setSize (2, stepLength * numSteps);
    demo.samples.clear();

    // A fixed seed makes the noise, and so the whole signal, the same on every run at a given
    // rate.
    juce::Random noise (1234);

    constexpr int kicks[]  = { 0, 6, 8, 10 };
    constexpr int bass[]   = { 33, 33, 45, 33, 41, 41, 43, 45 };          // A1 A1 A2 A1 F1 F1 G1 A2, eighths per bar
    constexpr int chords[2][3] = { { 57, 60, 64 }, { 53, 57, 60 } };     // A minor, then F major

    for (int step = 0; step < numSteps; ++step)
    {
        const auto start = step * stepLength;
        const auto inBar = step % stepsPerBar;

        if (std::find (std::begin (kicks), std::end (kicks), inBar) != std::end (kicks))
            addKick (demo.samples, start, sampleRate);

        if (inBar == 4 || inBar == 12)
            addSnare (demo.samples, start, sampleRate, noise);

        // A hat on every step, louder on the even steps that fall on eighth notes.
        addHat (demo.samples, start, sampleRate, inBar % 2 == 0 ? 0.25 : 0.12, noise);

        // Bass notes start on even steps, and inBar / 2 picks one of the eight notes. Each lasts
        // two steps less a quarter, 12000 - 1500 = 10500 samples at 48000 Hz, leaving a short gap
        // before the next note.
        if (inBar % 2 == 0)
            addSawNote (demo.samples, start, stepLength * 2 - stepLength / 4, noteToHz (bass[inBar / 2]),
                        0.3, 0.05, 0.0, sampleRate);
    }

    // Three pad voices per bar, each as long as the bar; voice - 1 gives -1, 0 and 1, which sets
    // detune factors of 0.998, 1 and 1.002 and pans of -0.6, 0 and 0.6.
    for (int bar = 0; bar < numBars; ++bar)
        for (int voice = 0; voice < 3; ++voice)
            addSawNote (demo.samples, bar * stepsPerBar * stepLength, stepsPerBar * stepLength,
                        noteToHz (chords[bar][voice]) * (1.0 + 0.002 * (voice - 1)),   // slight detune
                        0.08, 0.2, 0.6 * (voice - 1), sampleRate);

    // Headroom for effects that add gain.
    const auto peak = demo.samples.getMagnitude (0, demo.samples.getNumSamples());
    // Scales so the largest absolute sample on either channel lands at -6 dB, about 0.5.
    demo.samples.applyGain (juce::Decibels::decibelsToGain (-6.0f) / peak);
    return demo;
}

} // namespace orvane::host
