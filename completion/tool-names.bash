# Completion for digest's tool names (md5sum, sha256sum, ...), most of which
# bash-completion claims for the system's own tools when the shell starts.
# Source this file from ~/.bashrc, after bash-completion:
#   source /usr/local/share/digest/completion.bash
# Each name then completes paths as the patterns this program reads wherever
# it leads to this program on PATH, and as before wherever it does not.
source "${BASH_SOURCE[0]%/*}/../bash-completion/completions/digest"
