// Super-move pictures: the full-screen sequences and the per-fighter effect layer.
#pragma once

namespace Main_Module {

// The four full-screen sequences. Each runs its own frame loop (draw, present, DoEvents,
// wait), counts its frames in SequenceFrame and leaves it at 0.
void HyperSequence(int slot);
void SichiseiSequence(int slot);
void KamikazeSequence();
void TendonSequence(int slot);

// One frame of a sequence for the current SequenceFrame, drawn and presented with its sounds.
void HyperFrame(int slot);
void SichiseiFrame();
void KamikazeFrame();
void TendonFrame();

// Effect layer and strike flash of fighter slot, drawn inside the renderer's fighter loop.
void DrawFighterEffects(int slot);

}  // namespace Main_Module
