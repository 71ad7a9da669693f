# bash completion for tav: subcommands, their options, the values of --format, --kind, --mode,
# --table and --html-sections, and file names where an option or argument takes a file.

# Puts the words of $1 that start with $cur into COMPREPLY.
_tav_words() {
    mapfile -t COMPREPLY < <(compgen -W "$1" -- "$cur")
}

# File names (or, with -d, folder names) that start with $cur.
_tav_paths() {
    compopt -o filenames 2>/dev/null
    if declare -F _filedir >/dev/null; then
        _filedir "$@"
        return
    fi
    if [[ "${1:-}" == -d ]]; then
        mapfile -t COMPREPLY < <(compgen -d -- "$cur")
    else
        mapfile -t COMPREPLY < <(compgen -f -- "$cur")
    fi
}

# File names for an option that takes a comma-separated list: the name after the last comma.
_tav_path_list() {
    local head="" name
    [[ "$cur" == *,* ]] && head="${cur%,*},"
    compopt -o filenames 2>/dev/null
    COMPREPLY=()
    while IFS= read -r name; do
        [ -d "$name" ] && name+="/"
        COMPREPLY+=("$head$name")
    done < <(compgen -f -- "${cur##*,}")
    # A folder is gone into, not ended with a blank.
    [[ ${#COMPREPLY[@]} -eq 1 && "${COMPREPLY[0]}" == */ ]] && compopt -o nospace 2>/dev/null
    return 0
}

# The word being completed and the one before it. An option given as --opt=value is split by
# bash at "=": the option is then the word before the "=".
_tav_current_words() {
    cur="${COMP_WORDS[COMP_CWORD]}"
    prev=""
    ((COMP_CWORD > 0)) && prev="${COMP_WORDS[COMP_CWORD - 1]}"
    if [[ "$cur" == "=" ]]; then
        cur=""
    elif [[ "$prev" == "=" ]] && ((COMP_CWORD > 1)); then
        prev="${COMP_WORDS[COMP_CWORD - 2]}"
    fi
}

_tav() {
    local cur prev
    COMPREPLY=()
    _tav_current_words
    local kinds="1 2 3 4 5 6 CML CMV CTL CTV CWL CWV"
    local modes="FULL SOIL CLIMATE PREDICN LASTLINES"

    if ((COMP_CWORD == 1)); then
        if [[ "$cur" == -* ]]; then
            _tav_words "--help --version --chain"
        else
            _tav_words "predict batch merge check map"
        fi
        return
    fi

    local sub="${COMP_WORDS[1]}"
    case "$sub" in
    --chain)
        ((COMP_CWORD == 2)) && _tav_paths
        return
        ;;
    predict)
        case "$prev" in
        --plant | --soil | --climate | --record | -o | --output) _tav_paths; return ;;
        --kind) _tav_words "$kinds"; return ;;
        --format) _tav_words "text json csv html jsonl"; return ;;
        --mode) _tav_words "$modes"; return ;;
        --table) _tav_words "seasons calendar runs risk"; return ;;
        --user) return ;;
        esac
        _tav_words "-h --help --plant --soil --climate --record --kind --format --mode --table --crlf
            --user -o --output"
        ;;
    batch)
        case "$prev" in
        --plants | --soils | --climates) _tav_path_list; return ;;
        --run-list | --record | -o | --output) _tav_paths; return ;;
        --plant-dir) _tav_paths -d; return ;;
        --kind) _tav_words "$kinds"; return ;;
        --format) _tav_words "csv jsonl text html json"; return ;;
        --mode) _tav_words "$modes"; return ;;
        --table) _tav_words "seasons calendar runs risk"; return ;;
        --html-sections) _tav_words "auto all none pages"; return ;;
        --user | --jobs | --shard) return ;;
        esac
        _tav_words "-h --help --plants --soils --climates --record --run-list --plant-dir --kind --format
            --mode --table --crlf --user --html-sections -o --output --jobs --shard --quiet"
        ;;
    merge)
        case "$prev" in
        -o | --output) _tav_paths; return ;;
        --format) _tav_words "tif netcdf"; return ;;
        esac
        if [[ "$cur" == -* ]]; then
            _tav_words "-h --help -o --output --format --quiet"
        else
            _tav_paths
        fi
        ;;
    check)
        if [[ "$cur" == -* ]]; then
            _tav_words "-h --help"
        else
            _tav_paths -d
        fi
        ;;
    map)
        case "$prev" in
        --plant | --soil | --soil-grid | --soil-table | --grid) _tav_paths; return ;;
        -o | --output) _tav_paths -d; return ;;
        --format) _tav_words "tif netcdf"; return ;;
        --jobs | --window | --shard | --years) return ;;
        esac
        _tav_words "-h --help --version --plant --soil --soil-grid --soil-table --grid -o --output
            --format --allow-remote --jobs --window --shard --years --per-year --quiet"
        ;;
    esac
}
complete -F _tav tav
