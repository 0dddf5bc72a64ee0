// The module's memory, caught as it is instantiated. WebAssembly memory only grows, so its size
// at any moment is its peak so far. Import this before the module is instantiated.
let memory = null;
const instantiate = WebAssembly.instantiate;
WebAssembly.instantiate = async (...args) => {
    const result = await instantiate(...args);
    const instance = result.instance ?? result;
    memory = Object.values(instance.exports).find((e) => e instanceof WebAssembly.Memory);
    return result;
};

export function wasmMemoryBytes() {
    return memory.buffer.byteLength;
}
