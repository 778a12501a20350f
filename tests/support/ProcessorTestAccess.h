/*
 * Gives tests read access to the processor's private engine state, and lets them run two of its
 * internal steps on demand. Everything goes through a stored reference, so the processor must
 * outlive this object.
 */
#pragma once

#include "processor/PluginProcessor.h"

namespace orvane
{

/** Lets the tests look at the engine's private state. */
class ProcessorTestAccess
{
public:
    explicit ProcessorTestAccess (OrvaneAudioProcessor& p) : processor (p) {}

    // Index and band are not range-checked here.
    float pendingValue (int index) const       { return processor.pendingChanges[index].latest(); }
    // Read with an atomic load, so a test may poll it while another thread is processing.
    bool isPending (int index) const           { return processor.pendingChanges[index].pending.load(); }
    float bandFade (int band) const            { return processor.bandFades[band]; }
    bool dcBlockActive (int band) const        { return processor.dcBlockActive[band]; }
    int numChannels() const                    { return processor.numChannels; }
    bool dspPrepared() const                   { return processor.dspPrepared.load(); }
    bool dspOversampled() const                { return processor.dspOversampled; }
    bool hasRunOrLoaded() const                { return processor.hasRunOrLoaded.load(); }
    int processingRate() const                 { return processor.processingRate(); }
    const ModuleSlots& moduleSlots() const     { return processor.moduleSlots; }
    // These run on the calling thread, so a test can apply pending changes or deliver to the host
    // without a processBlock call or a timer.
    void applyPendingChanges()                 { processor.applyPendingChanges(); }
    void deliverToHost()                       { processor.hostNotifier.deliver(); }

private:
    OrvaneAudioProcessor& processor;
};

} // namespace orvane
