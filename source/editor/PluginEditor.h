#pragma once

#include "EditorLayout.h"
#include "EditorPlatform.h"
#include "EditorViews.h"
#include "ModuleTypeTable.h"
#include "processor/PluginProcessor.h"

#include <juce_opengl/juce_opengl.h>

#include <functional>

namespace orvane
{

/** The plug-in's window: a fixed 478 x 582 view drawn entirely with OpenGL.

    Threads: the constructor, destructor, mouse handlers and timer run on the message
    thread. parameterChanged runs on whatever thread changed a parameter; off the
    message thread it only publishes into pendingViewChanges, which the next tick
    applies. The render thread reads the view state while the framework holds the
    message-manager lock for a frame that follows triggerRepaint(), so ticks and
    frames never overlap; that relies on the context's defaults (component painting
    on, continuous repainting off), which nothing here may change.
*/
class OrvaneAudioProcessorEditor : public juce::AudioProcessorEditor,
                                   public juce::OpenGLRenderer,
                                   public juce::AudioProcessorValueTreeState::Listener,
                                   public juce::Timer
{
public:
    /** Opens the view of the processor. The host's current program comes along by
        value, as the processor hands it over; the view itself is read from the
        parameters, which the program copy can lag behind. */
    OrvaneAudioProcessorEditor (OrvaneAudioProcessor& processor, Preset currentProgram);
    ~OrvaneAudioProcessorEditor() override;

    //==============================================================================
    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;

    void newOpenGLContextCreated() override;
    void renderOpenGL() override;
    void openGLContextClosing() override;

    void parameterChanged (const juce::String& parameterID, float newValue) override;

    void timerCallback() override;

    /** The maker's web page, opened from the logo. */
    static const char* const makerWebPage;

    /** The log line for a web page that could not be opened. */
    static juce::String unopenedWebPageMessage (const juce::String& address)   { return "Could not open page " + address; }

private:
    friend class EditorTestAccess;

    // The logo's light sweep rests at or below logoRestLimit; entering or clicking the
    // logo restarts it from logoRestart.
    static constexpr float logoRestLimit = -0.75521f;
    static constexpr float logoRestart = 0.484375f;

    //==============================================================================
    // Hit-testing and gaze
    void updateHover (float x, float y);

    // Mouse editing: a draggable control's parameter and the value the view shows for it
    juce::RangedAudioParameter* parameterFor (int code) const;
    float viewValueFor (int code) const;

    // Every change the editor makes goes through these: each is an edit inside a
    // gesture of its parameter, the open drag's or one of its own.
    void setParameter (juce::RangedAudioParameter* parameter, float normalisedValue);
    void setParameter (const juce::String& id, float normalisedValue);
    void nameTransaction (const juce::String& name);
    void beginNewTransaction();
    juce::String dragMessage (int code, bool increased) const;
    void endOpenGesture();
    void clickAt (int code, int chooser, int button);

    // View updates
    void consumePresetSwitch();
    void applyViewChange (int layoutPosition, float value);
    void updateShownCrossovers();
    void stepBandLooks();
    void stepChoosers();
    void stepElementEasing (PresetView& view);
    void stepEyes();
    void stepSpectrum();

    // OpenGL
    void compileShaderProgram (std::unique_ptr<juce::OpenGLShaderProgram>& program,
                               const juce::String& vertexSource, const juce::String& fragmentSource);
    void loadTexture (juce::OpenGLTexture& texture, const void* pngData, int pngSize, const char* name);

    // Frame rendering, in the order of the frame
    struct FramePalette;
    void computePalettes (FramePalette&) const;
    void drawBackground();
    void drawSlotFaces (const FramePalette&, int viewCount);
    void drawChooserLists (const FramePalette&);
    void drawModuleElements (int viewCount);
    void drawColumnEyes (int viewCount);
    void drawWetKnobAndSwitches (const FramePalette&);
    void drawEyelid (const FramePalette&, int viewCount);
    void drawColumnShading();
    void drawLogo();
    void drawCrossoverBarAndSpectrum (const FramePalette&);
    void drawBandButtons (const FramePalette&);
    void drawBottomStrip();
    float columnShift (int band, int view) const noexcept;

    PresetView& currentView() noexcept               { return presetViews[0]; }
    PresetView& fadeFromView() noexcept              { return presetViews[1]; }
    const PresetView& currentView() const noexcept   { return presetViews[0]; }
    const PresetView& fadeFromView() const noexcept  { return presetViews[1]; }

    //==============================================================================
    OrvaneAudioProcessor& audioProcessor;
    juce::OpenGLContext openGLContext;
    GLuint quadBuffer = 0;
    float quadVertices[8] { 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f };
    float pupilTarget[2] { -6.0f, 67.0f };
    float pupilPosition[2] { -6.0f, 67.0f };
    float lidClosure = 1.0f;
    bool lidClosing = true;
    int32_t gazeCooldown = 0;
    int32_t idleCountdown = 0;
    bool eyesPoked = false;
    int32_t blinkCountdown = 0;
    int32_t mouseX = 0, mouseY = 0;
    bool mouseOutside = true;
    bool wasMouseOutside = true;
    bool overEyes = false;
    bool overDraggable = false;
    int32_t hoverCode = -1;
    int32_t hoverChooser = -1;
    int32_t hoverButton = -1;
    bool mouseIsDown = false;
    juce::OpenGLTexture bannerTexture;
    std::unique_ptr<juce::OpenGLShaderProgram> baseProgram;
    bool abSwitch = false;
    bool oversamplingSwitch = true;
    juce::OpenGLTexture elementsTexture;
    std::unique_ptr<juce::OpenGLShaderProgram> spriteProgram;
    ModuleTypeInfo moduleTypeInfos[numModuleTypes];
    juce::OpenGLTexture labelsTexture;
    std::unique_ptr<juce::OpenGLShaderProgram> elementProgram;
    int32_t pressedCode = -1;
    float dragStartValue = 0.0f;
    bool fineDrag = false;
    float dragOffset = 0.0f;
    juce::Point<int> dragStartScreenPosition;
    juce::OpenGLTexture baseTexture;
    std::unique_ptr<juce::OpenGLShaderProgram> moduleProgram;
    std::unique_ptr<juce::OpenGLShaderProgram> padProgram;
    float logoAnimation = -1.0f;
    std::unique_ptr<juce::OpenGLShaderProgram> greyTextProgram;
    float meterFillVertices[2 * SpectrumAnalyser::numLevels][2];   // two per point: the level and the bottom
    float meterVertices[SpectrumAnalyser::numLevels][2];
    int32_t ticksSinceSpectrum = 0;
    std::unique_ptr<juce::OpenGLShaderProgram> crossoverBarProgram;
    BandView bandViews[numBands];
    bool bandMuteSwitches[numBands] {};
    float bandAudible[numBands] { 1.0f, 1.0f, 1.0f, 1.0f };
    float bandProcessed[numBands] { 1.0f, 1.0f, 1.0f, 1.0f };
    float bandAudibleEased[numBands] { 1.0f, 1.0f, 1.0f, 1.0f };
    float bandProcessedEased[numBands] { 1.0f, 1.0f, 1.0f, 1.0f };
    std::unique_ptr<juce::OpenGLShaderProgram> buttonProgram;
    float scrollPhase = 0.0f;
    juce::OpenGLTexture modulesTexture;
    std::unique_ptr<juce::OpenGLShaderProgram> scrollerProgram;
    float verticalOffset = 0.0f;
    float displayScale = 1.0f;
    float chooserOpenness[numBands] {};
    float chooserOpennessEased[numBands] {};
    bool chooserOpen[numBands] {};
    int32_t chooserSlot = 0;
    PresetView presetViews[2];   // currentView, fadeFromView
    float presetFade = 0.0f;
    float presetFadeEased = 0.0f;
    float shownCrossovers[numCrossovers] {};
    float rawCrossovers[numCrossovers] {};
    juce::Random random;
    PendingChange pendingViewChanges[ParameterIds::numParameters];

    // The press that the current gesture belongs to. The timer re-runs the hit-test
    // while a chooser slides, also under a held button, so the handlers act on what
    // was pressed, never on what happens to be under the pointer now.
    int32_t pressedChooser = -1;
    int32_t pressedButton = -1;
    bool pressedDraggable = false;
    bool pressedListHadSlidIn = false;   // the press began on a chooser list that had fully slid in
    juce::RangedAudioParameter* gestureParameter = nullptr;   // set from beginChangeGesture to its end

    std::unique_ptr<EditorPlatform> platform = EditorPlatform::createDefault();

    /** Reports a shader that did not compile; the default shows the message box on the
        message thread. Called on the render thread. */
    std::function<void (const juce::String& title, const juce::String& log)> reportShaderError;

    /** Called at the end of every frame on the render thread, with the context still
        current; only the tests set it, to read frames back. */
    std::function<void()> frameFinished;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvaneAudioProcessorEditor)
};

} // namespace orvane
