/*
 * Reads a whole WAV file into a float buffer, throwing HostError with the file's path for each way
 * reading can fail. Writing goes through writeAtomically, and its callback returns false on any
 * failure, leaving the reporting to writeAtomically.
 */
#include "WavFile.h"
#include "AtomicFileWriter.h"
#include "HostError.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace orvane::host
{

Audio readWav (const juce::File& file)
{
    if (! file.existsAsFile())
        throw HostError ("cannot read " + file.getFullPathName() + ": no such file");

    juce::WavAudioFormat wav;
    // The true argument hands the input stream to the reader, which then deletes it.
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (file.createInputStream().release(), true));

    if (reader == nullptr)
        throw HostError ("cannot read " + file.getFullPathName() + ": not a WAV file");

    // The buffer is sized and indexed with int, so an empty file or one longer than the int range
    // in samples is refused before setSize.
    if (reader->numChannels < 1 || reader->lengthInSamples < 1 || reader->lengthInSamples > std::numeric_limits<int>::max())
        throw HostError ("cannot read " + file.getFullPathName() + ": no audio in it");

    Audio audio;
    audio.sampleRate = reader->sampleRate;
    audio.samples.setSize ((int) reader->numChannels, (int) reader->lengthInSamples);

    // Fills the buffer from its start with every sample from the file's start; a false result
    // means the data could not all be read.
    if (! reader->read (&audio.samples, 0, audio.samples.getNumSamples(), 0, true, true))
        throw HostError ("cannot read " + file.getFullPathName() + ": the audio data is damaged");

    return audio;
}

void writeWav (const juce::File& file, const Audio& audio, bool asFloat)
{
    writeAtomically (file, [&] (const juce::File& temporary)
    {
        auto stream = temporary.createOutputStream();

        if (stream == nullptr)
            return false;

        juce::WavAudioFormat wav;
        // The bit depth is 32 when asFloat is set and 24 otherwise; no metadata is written.
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), audio.sampleRate,
                                                                              (unsigned int) audio.samples.getNumChannels(),
                                                                              asFloat ? 32 : 24, {}, 0));
        // Here the unique_ptr still owns the stream and frees it on return.
        if (writer == nullptr)
            return false;

        stream.release();   // the writer owns the stream now
        return writer->writeFromAudioSampleBuffer (audio.samples, 0, audio.samples.getNumSamples())
                 && writer->flush();
    });
}

} // namespace orvane::host
