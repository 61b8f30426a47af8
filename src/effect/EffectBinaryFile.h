#pragma once
// The reader of "ZeravEffectFile.ebf": a file header, then template blocks, each a header and the item
// blocks of kinds 1 to 5. Counts and block sizes are bounded by the bytes the file still holds.
class EffectFileSource;
class EffectTemplate;
class EffectTemplateLibrary;
class ProgramaticPartTemplate;
class EmitterSystemPartTemplate;
class InertPartTemplate;
class SoundPartTemplate;
class ParticlePartTemplate;

// Returns how many templates entered the library.
int LoadEffectBinaryFile(EffectFileSource* file, EffectTemplateLibrary* library);
void ReadEffectTemplate(EffectFileSource* file, EffectTemplate* effect);
void ReadProgramaticPartTemplate(EffectFileSource* file, ProgramaticPartTemplate* item);
void ReadEmitterSystemPartTemplate(EffectFileSource* file, EmitterSystemPartTemplate* item);
void ReadInertPartTemplate(EffectFileSource* file, InertPartTemplate* item);
void ReadSoundPartTemplate(EffectFileSource* file, SoundPartTemplate* item);
void ReadParticlePartTemplate(EffectFileSource* file, ParticlePartTemplate* item);
