// A processor that a caller prepares with prepareToPlay alone, without setting the
// rate first as host wrappers do, runs at that rate like a wrapper-prepared one.

#include "EngineTestSupport.h"

using namespace tolwisp;
using namespace tolwisp::test;

TEST (ProcessorSmoke, PreparedByPrepareToPlayAloneItRunsAtTheGivenRate)
{
    TolWispAudioProcessor direct, wrapped;

    // Everything that reads the rate: the envelope, the lock, the key filter and the look-ahead.
    for (auto* p : { &direct, &wrapped })
    {
        setParameter (*p, THRESHOLD_ID, -30.0f);
        setParameter (*p, ATTACK_ID, 5.0f);
        setParameter (*p, RELEASE_ID, 50.0f);
        setParameter (*p, HOLD_ID, 38.153f);   // about 10 ms
        setParameter (*p, FILTER_FREQ_ID, 200.0f);
        p->setLookAhead (true);
        p->setLookAheadMs (7.0f);
    }

    direct.prepareToPlay (44100.0, 512);
    prepare (wrapped, 44100.0, 512);

    EXPECT_EQ (direct.getName(), "tolWisp_Qor");
    EXPECT_EQ (direct.getSampleRate(), 44100.0);
    EXPECT_EQ (direct.getLatencySamples(), 1764);

    auto tone = sine (0.5f, 110.0f / 44100.0f, 44100);
    for (size_t i = 0; i < tone.size(); i += 4410)
        tone[i] += 0.4f;   // hits for the envelope and the lock
    const Channels input { tone, tone, tone, tone };

    const auto fromDirect = processSignal (direct, input, 512);
    EXPECT_EQ (fromDirect, processSignal (wrapped, input, 512));

    // It compressed: after the latency the output differs from the delayed input.
    bool compressed = false;
    for (size_t i = 1764; i < tone.size() && ! compressed; ++i)
        compressed = std::abs (fromDirect[0][i] - tone[i - 1764]) > 1.0e-3f;
    EXPECT_TRUE (compressed);
}
